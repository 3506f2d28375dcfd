/*
 * Small file helpers for the tests: writing a file whole, clearing a folder recursively, and
 * turning Unix paths into Wine's Z: drive paths.
 */
#include "tests/support/files.h"

#include <windows.h>

bool writeWholeFile(const std::string &path, const void *data, size_t size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // An empty file counts as whole once it is created, since WriteFile is then not called. A
    // short write counts as failure.
    bool whole = size == 0 || (WriteFile(file, data, (DWORD)size, &written, NULL) && written == size);
    CloseHandle(file);
    return whole;
}

void removeFolderContents(const std::string &folder, const char *kept)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        // The kept name is matched at every depth, so a folder with that name is left with all its
        // contents.
        if (name == "." || name == ".." || (kept != nullptr && name == kept))
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The folder is emptied first because RemoveDirectoryA removes only empty folders.
            removeFolderContents(folder + name + "\\", kept);
            RemoveDirectoryA((folder + name).c_str());
        } else {
            DeleteFileA((folder + name).c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::string windowsPathOf(const std::string &unixPath)
{
    // For example, "/tmp/disc" becomes "Z:\tmp\disc".
    std::string path = "Z:" + unixPath;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}
