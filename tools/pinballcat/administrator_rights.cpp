#include "tools/pinballcat/administrator_rights.h"

#include "tools/pinballcat/compat_layers.h"

#include <windows.h>

namespace {

/* The manifest that Windows reads from a program's resources. */
const WORD programManifestId = 1;

/* The program's own manifest, as text; "" when it has none. A file that is no Windows program
   has none. */
std::string programManifest(const char *path)
{
    HMODULE module =
        LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == NULL)
        return "";
    std::string manifest;
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(programManifestId), RT_MANIFEST);
    HGLOBAL loaded = resource != NULL ? LoadResource(module, resource) : NULL;
    const char *text = loaded != NULL ? static_cast<const char *>(LockResource(loaded)) : NULL;
    if (text != NULL)
        manifest.assign(text, SizeofResource(module, resource));
    FreeLibrary(module);
    return manifest;
}

/* The text without its comments: manifests often keep the levels they do not ask for there. */
std::string withoutComments(std::string text)
{
    for (size_t start = text.find("<!--"); start != std::string::npos;
         start = text.find("<!--", start)) {
        size_t end = text.find("-->", start + 4);
        text.erase(start, end == std::string::npos ? std::string::npos : end + 3 - start);
    }
    return text;
}

/* The value of the level attribute of the manifest's requestedExecutionLevel, whoever starts the
   program; "" when it names none. */
std::string requestedLevel(const std::string &manifest)
{
    const std::string element = "requestedExecutionLevel";
    std::string text = withoutComments(manifest);
    size_t start = text.find(element);
    if (start == std::string::npos)
        return "";
    std::string tag = text.substr(start + element.size());
    tag = tag.substr(0, tag.find('>'));
    size_t at = tag.find("level");
    if (at == std::string::npos)
        return "";
    at = tag.find_first_not_of(" \t\r\n", at + 5);
    if (at == std::string::npos || tag[at] != '=')
        return "";
    at = tag.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string::npos || (tag[at] != '"' && tag[at] != '\''))
        return "";
    size_t end = tag.find(tag[at], at + 1);
    return end == std::string::npos ? "" : tag.substr(at + 1, end - at - 1);
}

/* The player's "run as administrator" in the program's compatibility settings. */
bool settingsAskForRights(const char *path)
{
    std::string layers, failure;
    if (!readCompatLayers(path, &layers, &failure))
        return false;
    std::string words = " " + layers + " ";
    CharUpperBuffA(&words[0], (DWORD)words.size());
    return words.find(" RUNASADMIN ") != std::string::npos;
}

}

std::string administratorRightsText(const char *startPath)
{
    std::string level = requestedLevel(programManifest(startPath));
    std::string needs;
    if (level == "requireAdministrator")
        needs = "needs administrator rights (its manifest asks for them): Windows asks the player";
    else if (settingsAskForRights(startPath))
        needs = "needs administrator rights (RUNASADMIN is among its compatibility settings): "
                "Windows asks the player";
    else if (level == "highestAvailable")
        needs = "needs administrator rights when the player is an administrator (its manifest "
                "asks for the highest rights the player has): Windows asks such a player";
    else
        return "";
    return "; " + needs +
           " to allow it at every start; with those rights it takes no message from a shell "
           "that runs without them (tableMessage, WM_QUIT) unless it allows them with "
           "ChangeWindowMessageFilterEx";
}
