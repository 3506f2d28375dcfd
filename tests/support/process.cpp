/*
 * Starts, adopts, waits for and ends child processes for the tests, and finds the shell's
 * executable from the folder of the test executable. ChildProcess holds the PROCESS_INFORMATION of
 * one process, and its started flag guards every use of those handles. runConsoleProgram captures
 * a console program's standard output and standard error through two inheritable pipes, which it
 * reads while the program runs.
 */
#include <gtest/gtest.h>

#include "tests/support/process.h"

#include <tlhelp32.h>

#include <stdio.h>

#include <vector>

ChildProcess::~ChildProcess()
{
    if (!started)
        return;
    end();
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

void ChildProcess::end()
{
    // Only a process that is still running is terminated with exit code 1, followed by a wait of
    // up to five seconds so that it has gone before its handles are closed.
    if (running()) {
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, 5000);
    }
}

bool ChildProcess::start(const std::string &commandLine)
{
    // CreateProcessA may write into its command line, so it gets a writable, null-terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started = CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info);
    if (!started) {
        // Most callers only assert; the reason belongs in the log.
        DWORD error = GetLastError();
        printf("[ process ] could not start %s: error %lu\n", commandLine.c_str(), error);
        fflush(stdout);
        // printf can change the last error, so it is set back for callers that read GetLastError
        // after a failed start, as runShellToEnd does.
        SetLastError(error);
    }
    return started;
}

bool ChildProcess::adopt(DWORD processId)
{
    // An adopted process is waited for, queried and ended like a started one. A null handle, as
    // for an id of no living process, leaves started false.
    info.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE,
                                FALSE, processId);
    info.dwProcessId = processId;
    started = info.hProcess != NULL;
    return started;
}

bool ChildProcess::waitForExit(DWORD timeoutMs, DWORD *status)
{
    // status is written only when the process ended within timeoutMs; otherwise it keeps what the
    // caller put there.
    if (!started || WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    GetExitCodeProcess(info.hProcess, status);
    return true;
}

bool ChildProcess::running() const
{
    return started && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT;
}

bool moduleLoaded(DWORD processId, const char *moduleName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    bool found = false;
    // The loop stops at the first module whose name matches without regard to case.
    for (BOOL more = Module32First(snapshot, &module); more && !found;
         more = Module32Next(snapshot, &module))
        found = lstrcmpiA(module.szModule, moduleName) == 0;
    CloseHandle(snapshot);
    return found;
}

std::string testDirectory()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    std::string text(path, length);
    // Keeps the folder with its trailing backslash: C:\build\tests\run.exe gives C:\build\tests\.
    return text.substr(0, text.find_last_of('\\') + 1);
}

std::string buildDirectory()
{
    std::string tests = testDirectory();
    return tests.substr(0, tests.find_last_of('\\', tests.size() - 2) + 1);
}

std::string shellExePath()
{
    return buildDirectory() + "pinballshell.exe";
}

std::string shellCommand(const std::string &arguments)
{
    std::string command = "\"" + shellExePath() + "\"";
    if (!arguments.empty())
        command += " " + arguments;
    return command;
}

::testing::AssertionResult runShellToEnd(const std::string &arguments, DWORD timeoutMs,
                                         DWORD *status)
{
    ChildProcess shell;
    if (!shell.start(shellCommand(arguments)))
        return ::testing::AssertionFailure() << "could not start the shell: " << GetLastError();
    if (!shell.waitForExit(timeoutMs, status))
        return ::testing::AssertionFailure() << "the shell with \"" << arguments
                                             << "\" did not end within " << timeoutMs << " ms";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult endProgramOfWindow(HWND window, UINT request, DWORD timeoutMs)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
    if (!process)
        return ::testing::AssertionFailure() << "cannot open the process of the window";
    // The request is posted, not sent, so the test never waits on the program's window procedure;
    // the wait on the process then tells whether the program ended.
    PostMessageA(window, request, 0, 0);
    bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process, 1);
    CloseHandle(process);
    if (!ended)
        return ::testing::AssertionFailure() << "the program did not end when asked";
    return ::testing::AssertionSuccess();
}

namespace {

struct Pipe {
    HANDLE read = NULL;
    HANDLE write = NULL;
    ~Pipe()
    {
        if (read)
            CloseHandle(read);
        if (write)
            CloseHandle(write);
    }
};

// Moves what the pipe holds now into `text`, without blocking.
void drain(const Pipe &pipe, std::string *text)
{
    DWORD available = 0;
    // PeekNamedPipe reports the waiting bytes without removing them, so ReadFile is called only
    // when data is there. The loop stops when the pipe is empty or a read fails.
    while (PeekNamedPipe(pipe.read, NULL, 0, NULL, &available, NULL) && available > 0) {
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(pipe.read, buffer, sizeof buffer, &got, NULL) || got == 0)
            return;
        text->append(buffer, got);
    }
}

std::string withNewlines(const std::string &text)
{
    std::string out;
    // Every carriage return is dropped, so the captured text compares with strings that use plain
    // \n line ends.
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

}

::testing::AssertionResult runConsoleProgram(const std::string &commandLine, DWORD timeoutMs,
                                             ConsoleRun *run)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    Pipe output, errors;
    if (!CreatePipe(&output.read, &output.write, &inherit, 0) ||
        !CreatePipe(&errors.read, &errors.write, &inherit, 0))
        return ::testing::AssertionFailure() << "no pipes: " << GetLastError();
    // Only the write ends are for the child, so the read ends are made non-inheritable before
    // CreateProcessA starts it with inheritance on.
    SetHandleInformation(output.read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errors.read, HANDLE_FLAG_INHERIT, 0);
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output.write;
    startup.hStdError = errors.write;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, TRUE, 0, NULL, NULL, &startup, &info))
        return ::testing::AssertionFailure() << "could not start " << commandLine << ": "
                                             << GetLastError();
    std::string out, err;
    DWORD start = GetTickCount();
    bool ended = false;
    // The pipes are drained every 5 ms while waiting, so a program that prints more than a pipe
    // holds can go on writing. The pass that sees the end still drains once more. The unsigned
    // subtraction stays right across a tick-count wrap.
    while (!ended && GetTickCount() - start < timeoutMs) {
        ended = WaitForSingleObject(info.hProcess, 5) == WAIT_OBJECT_0;
        drain(output, &out);
        drain(errors, &err);
    }
    if (!ended) {
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, 5000);
    }
    GetExitCodeProcess(info.hProcess, &run->status);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    run->output = withNewlines(out);
    run->errors = withNewlines(err);
    if (!ended)
        return ::testing::AssertionFailure() << commandLine << " did not end within " << timeoutMs
                                             << " ms; it printed:\n" << run->output << run->errors;
    return ::testing::AssertionSuccess();
}
