/*
 * Starts COM and the imaging factory the first time imagingFactory is asked, loading ole32 at run
 * time so that a system without those functions simply gets NULL. Four variables hold the state:
 * the library, whether this thread's COM start succeeded, whether a start was tried, and the
 * factory. releaseImagingComponent undoes each of these and clears the tried flag, so the next
 * imagingFactory starts again.
 */
#include "gfx/imaging_component.h"

#include "common/src/library_function.h"

namespace {

// Only the identities used are defined here, not every one that the headers declare.
const GUID imagingFactoryClass = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const GUID imagingFactoryInterface = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};

typedef HRESULT(WINAPI *CoInitializeExFunction)(LPVOID, DWORD);
typedef HRESULT(WINAPI *CoCreateInstanceFunction)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID *);
typedef void(WINAPI *CoUninitializeFunction)(void);

HMODULE comLibrary = NULL;
int comBegun = 0;
// A failed start is not retried until releaseImagingComponent clears this.
int imagingTried = 0;
IWICImagingFactory *factory = NULL;

IWICImagingFactory *startImaging(void)
{
    comLibrary = LoadLibraryA("ole32.dll");
    // On any later failure the library stays loaded; releaseImagingComponent frees it.
    if (comLibrary == NULL)
        return NULL;
    CoInitializeExFunction coInitializeEx = libraryFunction<CoInitializeExFunction>(comLibrary, "CoInitializeEx");
    CoCreateInstanceFunction coCreateInstance =
        libraryFunction<CoCreateInstanceFunction>(comLibrary, "CoCreateInstance");
    if (coInitializeEx == NULL || coCreateInstance == NULL)
        return NULL;
    // A thread that runs COM already in another model keeps it; the factory works in both.
    HRESULT begun = coInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // Only a successful CoInitializeEx, including the one that finds COM already begun in the same
    // model, is counted, so CoUninitialize is called just to balance it.
    comBegun = SUCCEEDED(begun);
    IWICImagingFactory *made = NULL;
    // The factory is made in this process, never in a separate server.
    if (FAILED(coCreateInstance(imagingFactoryClass, NULL, CLSCTX_INPROC_SERVER, imagingFactoryInterface,
                                (LPVOID *)&made)))
        return NULL;
    return made;
}

} // namespace

IWICImagingFactory *imagingFactory(void)
{
    if (!imagingTried) {
        imagingTried = 1;
        factory = startImaging();
    }
    return factory;
}

void releaseImagingComponent(void)
{
    if (factory != NULL)
        factory->Release();
    factory = NULL;
    if (comBegun) {
        CoUninitializeFunction coUninitialize = libraryFunction<CoUninitializeFunction>(comLibrary, "CoUninitialize");
        if (coUninitialize != NULL)
            coUninitialize();
    }
    comBegun = 0;
    if (comLibrary != NULL)
        FreeLibrary(comLibrary);
    comLibrary = NULL;
    // Cleared last, so the next imagingFactory loads the library and makes the factory anew.
    imagingTried = 0;
}
