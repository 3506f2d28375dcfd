/*
 * Fills and empties the folders that stand for the test's CD-ROM drives. Drive F maps to the
 * folder named by PINBALL_SECOND_CDROM_DIR and any other drive to PINBALL_CDROM_DIR. Files are
 * written beneath that folder after their backslash-separated folders are made.
 */
#include "tests/support/cdrom.h"

#include "tests/support/files.h"
#include "tests/support/table_program.h"

#include <windows.h>

std::string discFolder(char drive)
{
    char unixPath[MAX_PATH] = "";
    GetEnvironmentVariableA(drive == 'F' ? "PINBALL_SECOND_CDROM_DIR" : "PINBALL_CDROM_DIR",
                            unixPath, sizeof unixPath);
    return windowsPathOf(unixPath) + "\\";
}

bool putOnDisc(const std::string &name, const std::string &content, char drive)
{
    std::string folder = discFolder(drive);
    // Each prefix up to a backslash is made in turn: "a\b\c.txt" makes "a", then "a\b". The result
    // is ignored, so folders already there do not stop the write.
    for (size_t slash = name.find('\\'); slash != std::string::npos;
         slash = name.find('\\', slash + 1))
        CreateDirectoryA((folder + name.substr(0, slash)).c_str(), NULL);
    return writeWholeFile(folder + name, content.data(), content.size());
}

bool putTableProgramOnDisc(const std::string &name, char drive)
{
    // The folders are made by writing the file first; the program then replaces it.
    return putOnDisc(name, "", drive) &&
           CopyFileA(tableProgramPath().c_str(), (discFolder(drive) + name).c_str(), FALSE);
}

void emptyDisc(char drive)
{
    // Entries named .windows-label are kept at every depth.
    removeFolderContents(discFolder(drive), ".windows-label");
}
