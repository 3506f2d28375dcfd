#ifndef PINBALL_TEST_FILES_H
#define PINBALL_TEST_FILES_H

#include <stddef.h>

#include <string>

// Creates or replaces the file with exactly these bytes; false when it could not be written whole.
bool writeWholeFile(const std::string &path, const void *data, size_t size);

// Removes everything inside `folder` (ending in a backslash) but the files named `kept`.
void removeFolderContents(const std::string &folder, const char *kept = nullptr);

// The Wine path (drive Z:) of an absolute Unix path.
std::string windowsPathOf(const std::string &unixPath);

#endif
