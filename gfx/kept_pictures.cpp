/*
 * Keeps fitted picture squares on disk so that a picture need not be decoded again.
 * findKeptPicture records the picture file's identity, size and last write before decoding, and
 * builds the kept file's path from a hash of the name. loadKeptPicture returns the square only
 * when the kept header matches that record byte for byte. keepFittedPicture writes the header and
 * square under a per-process name and then moves the file into place. The KeptPicture from
 * findKeptPicture is what the two later calls compare with or store, so it must be taken before
 * decoding starts.
 */
#include "gfx/kept_pictures.h"

#include "common/src/open_file.h"
#include "gfx/fitted_picture.h"
#include "gfx/picture_fit.h"
#include "settings/settings_store.h"

namespace {

/* Changes when the fitting draws squares differently, so that older kept squares are not used. */
const char keptMark[8] = {'P', 'B', 'F', 'I', 'T', 0x1a, 1, 0};
const char softwarePrefix[] = "Software\\";
const char picturesFolder[] = "\\Pictures\\";

/* FNV-1a of the picture's name: the kept file's name, one per picture name whatever its
   state, so that the folder holds no more files than the catalogues have had pictures. */
unsigned long long nameHash(LPCSTR name)
{
    unsigned long long hash = 14695981039346656037ull;
    for (const unsigned char *c = (const unsigned char *)name; *c; ++c)
        hash = (hash ^ *c) * 1099511628211ull;
    return hash;
}

/* The folder under the local application data that the settings key names, e.g.
   "...\Local\Maker\Product\Pictures\". */
bool keptFolder(char *folder, DWORD size)
{
    // Without a settings key there is no folder name, so nothing is kept.
    if (settingsBasePath == NULL)
        return false;
    DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", folder, size);
    // A result of 0 means the variable is absent. A result at or above size means the buffer was
    // too small, since the call then returns the size it needs.
    if (length == 0 || length >= size)
        return false;
    const char *product = settingsBasePath;
    const int prefixLength = sizeof softwarePrefix - 1;
    // The prefix is compared without regard to case and dropped, so "Software\Maker\Product" gives
    // "Maker\Product".
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, product, prefixLength, softwarePrefix,
                       prefixLength) == CSTR_EQUAL)
        product += prefixLength;
    // sizeof picturesFolder counts its terminator. A 30-character folder and a 13-character
    // product need 30 + 1 + 13 + 11 = 55 bytes.
    if (length + 1 + (DWORD)lstrlenA(product) + sizeof picturesFolder >= size)
        return false;
    lstrcatA(folder, "\\");
    lstrcatA(folder, product);
    lstrcatA(folder, picturesFolder);
    return true;
}

bool readFileState(LPCSTR name, PictureFileState *state)
{
    HFILE file = openForReading(name);
    if (file == HFILE_ERROR)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    // Volume serial and file index tell which file this is; size and last write tell whether it
    // has changed since.
    bool known = GetFileInformationByHandle((HANDLE)(INT_PTR)file, &info) != 0;
    _lclose(file);
    if (!known)
        return false;
    state->volume = info.dwVolumeSerialNumber;
    state->indexHigh = info.nFileIndexHigh;
    state->indexLow = info.nFileIndexLow;
    state->sizeHigh = info.nFileSizeHigh;
    state->sizeLow = info.nFileSizeLow;
    state->written = info.ftLastWriteTime;
    return true;
}

/* Makes every folder of `path` up to its last backslash that is not there yet. */
void makeFolders(const char *path)
{
    char partial[MAX_PATH];
    for (int i = 0; path[i] != '\0'; ++i) {
        // The leading backslash and the one after a drive's colon are skipped. For "C:\A\B\f" this
        // makes "C:\A", then "C:\A\B".
        if (path[i] != '\\' || i == 0 || path[i - 1] == ':')
            continue;
        lstrcpynA(partial, path, i + 1);
        // A failure, such as a folder already there, is ignored; a folder that truly cannot be
        // made shows up as the later create failing.
        CreateDirectoryA(partial, NULL);
    }
}

DWORD squareBytes(LONG side)
{
    // Rows are padded to four bytes: side 10 gives (30 + 3) & ~3 = 32 bytes a row, times 10 = 320.
    return dibRowBytes(side) * (DWORD)side;
}

bool writeAll(HANDLE file, const void *data, DWORD size)
{
    DWORD written = 0;
    // A short write counts as failure, so a truncated file is never moved into place as whole.
    return WriteFile(file, data, size, &written, NULL) && written == size;
}

bool readAll(HANDLE file, void *data, DWORD size)
{
    DWORD read = 0;
    return ReadFile(file, data, size, &read, NULL) && read == size;
}

} // namespace

KeptPicture findKeptPicture(LPCSTR name, LONG side)
{
    // Zeroed, so usable is 0 on every early return, and the other two calls then do nothing.
    KeptPicture kept = {};
    char folder[MAX_PATH];
    if (name == NULL || !keptFolder(folder, sizeof folder) || !readFileState(name, &kept.state))
        return kept;
    char file[32];
    unsigned long long hash = nameHash(name);
    // The 64-bit hash is printed as two 32-bit halves, high first, giving sixteen hexadecimal
    // digits.
    wsprintfA(file, "%08lx%08lx.fit", (unsigned long)(hash >> 32), (unsigned long)hash);
    // The check counts the terminator: folder and file together may be at most MAX_PATH - 1
    // characters.
    if ((DWORD)lstrlenA(folder) + lstrlenA(file) >= sizeof kept.path)
        return kept;
    lstrcpyA(kept.path, folder);
    lstrcatA(kept.path, file);
    // Mark and side join the file's state, so a square from another fitting or of another side
    // fails the comparison on load.
    CopyMemory(kept.state.mark, keptMark, sizeof keptMark);
    kept.state.side = side;
    kept.usable = 1;
    return kept;
}

PackedDib loadKeptPicture(const KeptPicture &kept)
{
    PackedDib none = {};
    if (!kept.usable)
        return none;
    HANDLE file = CreateFileA(kept.path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return none;
    PictureFileState state;
    const DWORD bits = squareBytes(kept.state.side);
    // The file must be exactly header plus bits long, and its header must equal the current state
    // in every byte. Any difference means the picture changed or the square does not fit.
    bool same = GetFileSize(file, NULL) == sizeof state + bits && readAll(file, &state, sizeof state) &&
                memcmp(&state, &kept.state, sizeof state) == 0;
    PackedDib dib = same ? newFittedSquare(kept.state.side) : none;
    // The bits are read just past the header of the new block.
    if (dib.header != NULL && !readAll(file, dib.header + 1, bits))
        releasePackedDib(dib);
    CloseHandle(file);
    return dib;
}

void keepFittedPicture(const KeptPicture &kept, const PackedDib &dib)
{
    if (!kept.usable || dib.header == NULL)
        return;
    char written[MAX_PATH + 16];
    // The process id in the name keeps two shells fitting the same picture from writing one file.
    wsprintfA(written, "%s.%lu", kept.path, GetCurrentProcessId());
    makeFolders(kept.path);
    HANDLE file = CreateFileA(written, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // Written whole under another name first, so that a kept file is never seen half written.
    bool whole = writeAll(file, &kept.state, sizeof kept.state) &&
                 writeAll(file, dib.header + 1, squareBytes(kept.state.side));
    CloseHandle(file);
    // An older kept square is replaced by the move. After a failed write or move the temporary
    // file is deleted, leaving the old square or none.
    if (!whole || !MoveFileExA(written, kept.path, MOVEFILE_REPLACE_EXISTING))
        DeleteFileA(written);
}
