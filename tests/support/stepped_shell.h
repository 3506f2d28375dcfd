#ifndef PINBALL_TEST_STEPPED_SHELL_H
#define PINBALL_TEST_STEPPED_SHELL_H

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/registry_sandbox.h"
#include "tests/support/shell_thread.h"

#include <string>

// How long the shell may take to answer what the test did.
const DWORD answerTimeoutMs = 3000;

// "Table 1", "Table 2", ...: the names of the tables that addTables makes, from 0.
std::string tableName(int i);

// The shell run in this process with a clock that moves only when the test moves it, so that
// minutes without input take no time, and with the scripted controller in place of one (none
// attached unless the test attaches it). Whatever the test does, the shell ends with it.
class SteppedShell : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    ShellThread shell;
    int tables = 0;

    void SetUp() override;
    void TearDown() override;

    // Tables whose programs are nowhere: a start would say so in a box.
    void addTables(int count);
    // The settings subkey of table `i`.
    static std::string subkeyOf(int i);
    // Runs the shell and brings its window to the front.
    ::testing::AssertionResult start();

    HWND child(int i) const;
    std::string label() const;
    HWND okButton() const { return child(1); }
    HWND cancelButton() const { return child(2); }
    HWND background() const { return child(3); }
    HWND picture(int table) const;

    // Time passes without input; the shell's loop is woken to look at its clock.
    void idle(DWORD ms);
};

#endif
