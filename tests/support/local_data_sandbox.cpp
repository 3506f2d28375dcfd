/*
 * Points LOCALAPPDATA at a fresh folder under the temporary directory for the sandbox's lifetime,
 * and lists the plain files that the shell leaves in that folder's pictures subfolder. The
 * constructor records whether the variable had a usable value, so that the destructor can restore
 * it or delete it before it empties and removes the folder.
 */
#include "tests/support/local_data_sandbox.h"

#include "tests/support/files.h"
#include "tests/support/registry_sandbox.h"

#include <windows.h>

LocalDataSandbox::LocalDataSandbox()
{
    char value[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", value, sizeof value);
    // A length of 0 means the variable is unset, and one of MAX_PATH or more means the buffer was
    // too small to hold it, so either case counts as having no value.
    hadValue = length > 0 && length < sizeof value;
    if (hadValue)
        saved = value;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process id and the tick count keep apart the folders of runs that overlap or follow one
    // another.
    folder = std::string(temp) + "local-data-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(GetTickCount());
    CreateDirectoryA(folder.c_str(), NULL);
    SetEnvironmentVariableA("LOCALAPPDATA", folder.c_str());
}

LocalDataSandbox::~LocalDataSandbox()
{
    SetEnvironmentVariableA("LOCALAPPDATA", hadValue ? saved.c_str() : NULL);
    removeFolderContents(folder + "\\");
    RemoveDirectoryA(folder.c_str());
}

std::string LocalDataSandbox::picturesFolder() const
{
    // The settings key without its "Software\" names the folder.
    return folder + "\\" + std::string(shellSettingsKey).substr(9) + "\\Pictures\\";
}

std::vector<std::string> LocalDataSandbox::keptFiles() const
{
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((picturesFolder() + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(picturesFolder() + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}
