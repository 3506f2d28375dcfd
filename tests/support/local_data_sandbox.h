#ifndef PINBALL_TEST_LOCAL_DATA_SANDBOX_H
#define PINBALL_TEST_LOCAL_DATA_SANDBOX_H

#include <string>
#include <vector>

// Points LOCALAPPDATA of this process, and so of the programs it starts, at a new empty folder,
// so that the fitted pictures a shell keeps there are the test's own; the destructor removes the
// folder with everything in it and puts the variable back.
struct LocalDataSandbox {
    std::string folder;
    std::string saved;
    bool hadValue = false;
    LocalDataSandbox();
    ~LocalDataSandbox();
    LocalDataSandbox(const LocalDataSandbox &) = delete;
    LocalDataSandbox &operator=(const LocalDataSandbox &) = delete;

    // Where the shell keeps its fitted pictures, ending in a backslash, and the files there now.
    std::string picturesFolder() const;
    std::vector<std::string> keptFiles() const;
};

#endif
