/*
 * Tests the pinballcat catalogue tool from outside: each fixture test fills a settings key of its
 * own, runs pinballcat.exe as a console process with a command line, and compares what it printed,
 * its error text and its exit status, then reads the registry back to see what was written. Across
 * the cases, status 0 is success, 1 is a check that found a failing table, and 2 is a refused or
 * failed command. Helpers build table values, bitmap bytes and compatibility layer values, and
 * small RAII structs put the current folder, the user's Layers values and the Layers key's
 * permissions back when a scope ends. The last tests call runPinballcat and programRuns directly,
 * in this process.
 */
#include <gtest/gtest.h>

#include "tests/support/bitmap_files.h"
#include "tests/support/cdrom.h"
#include "tests/support/process.h"
#include "tests/support/program_files.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/table_program.h"
#include "tools/pinballcat/pinballcat_run.h"
#include "tools/pinballcat/program_header.h"

#include <sddl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Time limit in milliseconds handed to runConsoleProgram for each run of the tool.
const DWORD runTimeoutMs = 20000;

// The tool run against a settings key of the test's own.
class Pinballcat : public ::testing::Test {
protected:
    // A member, so it lives for the whole test and every run of the tool within one test sees the
    // same settings.
    RegistrySandbox sandbox;

    // The program path is quoted so that a build folder with blanks stays one word; the arguments
    // go in as given, so callers quote their own names. A run that fails to start is recorded as a
    // failure, but the run is still returned, so refusal tests can look at its status and errors.
    ConsoleRun cat(const std::string &arguments)
    {
        ConsoleRun run;
        EXPECT_TRUE(runConsoleProgram("\"" + buildDirectory() + "pinballcat.exe\" " + arguments,
                                      runTimeoutMs, &run));
        return run;
    }
    // Runs a command that must succeed and gives what it printed.
    std::string done(const std::string &arguments)
    {
        ConsoleRun run = cat(arguments);
        // On a non-zero status the message shows the command, then what it printed and its error
        // text, so a failing step explains itself.
        EXPECT_EQ(run.status, 0u) << arguments << "\n" << run.output << run.errors;
        return run.output;
    }
    // Reads Table0, Table1 and so on and stops at the first that cannot be read, the same
    // contiguous walk the list output describes: with only Table0 and Table2 set it gives one
    // entry.
    std::vector<std::string> tableValues()
    {
        std::vector<std::string> values;
        std::string subkey;
        // The count so far is the index of the next value, so the walk needs no separate counter.
        while (getRegString("", ("Table" + std::to_string(values.size())).c_str(), &subkey))
            values.push_back(subkey);
        return values;
    }
};

// Writes "Table<n>" = subkey and the two values every table needs.
void addTable(int n, const std::string &subkey, const std::string &exe)
{
    // The subkey name goes in the root key ("" as subkey); the display name is the subkey plus "
    // Table", so later commands that find a table by name use "Harbour Table", not "Harbour".
    setRegString("", ("Table" + std::to_string(n)).c_str(), subkey);
    setRegString(subkey, "Table Name", subkey + " Table");
    setRegString(subkey, "Table Exe", exe);
}

// Harbour sets every field, Comet only the two required ones, so the second block shows the
// defaults list prints for absent values: no picture, id -1 and the Unrecognized CD label.
TEST_F(Pinballcat, ListShowsEveryFieldAsTheShellReadsIt)
{
    addTable(0, "Harbour", "C:\\Vantrel2\\harbour.exe");
    setRegString("Harbour", "Table Bitmap", "C:\\Vantrel2\\harbour.bmp");
    setRegDword("Harbour", "Table Id", 7);
    setRegString("Harbour", "Table CD", "Disc 1");
    addTable(1, "Comet", "E:\\COMET\\comet.exe");
    // The drive kind follows the letter of the executable in the test environment, C: fixed and E:
    // a CD-ROM drive; the last line names the first index the walk could not read.
    EXPECT_EQ(done("list"),
              "Table0: Harbour Table\n"
              "    executable  C:\\Vantrel2\\harbour.exe  (fixed drive)\n"
              "    picture     C:\\Vantrel2\\harbour.bmp\n"
              "    id          7\n"
              "    CD label    Disc 1\n"
              "Table1: Comet Table\n"
              "    executable  E:\\COMET\\comet.exe  (CD-ROM drive)\n"
              "    picture     none\n"
              "    id          -1\n"
              "    CD label    Unrecognized CD\n"
              "2 tables; the list ends at Table2, which is missing or empty.\n");
}

// Each case rebuilds the registry from nothing and compares only the tail of the list output,
// where the count, the reason the walk stopped and any values past that point appear.
TEST_F(Pinballcat, ListSaysWhereAndWhyTheShellStops)
{
    struct Case {
        const char *what;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*registry)();
        const char *ending;
    } cases[] = {
        {"a gap",
         [] {
             addTable(0, "A", "C:\\a.exe");
             // Table1 is left unset, so the walk stops there and Table2 is reported as never read.
             addTable(2, "C", "C:\\c.exe");
         },
         "1 table; the list ends at Table1, which is missing or empty.\n"
         "Not read by the shell: Table2 = \"C\"\n"},
        {"no name",
         [] {
             addTable(0, "A", "C:\\a.exe");
             addTable(1, "B", "C:\\b.exe");
             // An empty Table Name ends the walk at B even though Table1 exists, so B is counted
             // as unread.
             setRegString("B", "Table Name", "");
         },
         "1 table; the list ends at Table1: subkey \"B\" has no Table Name (or one of 500 "
         "characters or more).\nNot read by the shell: Table1 = \"B\"\n"},
        {"no executable",
         [] { addTable(0, "A", ""); },
         "0 tables; the list ends at Table0: subkey \"A\" has no Table Exe (or one of 500 "
         "characters or more).\nNot read by the shell: Table0 = \"A\"\n"},
        {"thirteen tables",
         [] {
             // Thirteen values: the list holds twelve, so Table12 is the one reported as unread.
             for (int n = 0; n < 13; ++n)
                 addTable(n, "T" + std::to_string(n), "C:\\t.exe");
         },
         "12 tables; the list is full: the shell reads twelve tables.\n"
         "Not read by the shell: Table12 = \"T12\"\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared first so values from the previous case cannot change where the walk stops.
        deleteSettingsKey();
        c.registry();
        std::string output = done("list");
        std::string ending = c.ending;
        // Guards the substr below, which would throw if the output were shorter than the expected
        // tail.
        ASSERT_GE(output.size(), ending.size()) << output;
        EXPECT_EQ(output.substr(output.size() - ending.size()), ending) << output;
    }
}

// add takes a name and an executable and appends at the first free index; the subkey takes the
// name as given, and the displayed name is the name itself with no " Table" added.
TEST_F(Pinballcat, AddAppendsATableWithTheValuesGiven)
{
    EXPECT_EQ(done("add \"Harbour Lights\" C:\\Vantrel2\\harbour.exe"),
              "added Table0: Harbour Lights (subkey \"Harbour Lights\")\n");
    // --id 0x12 is read as hexadecimal and stored as the DWORD 18.
    EXPECT_EQ(done("add Comet E:\\COMET\\comet.exe --picture C:\\comet.bmp --id 0x12 --cd \"Disc 2\""),
              "added Table1: Comet (subkey \"Comet\")\n");
    EXPECT_EQ(tableValues(), (std::vector<std::string>{"Harbour Lights", "Comet"}));
    std::string text;
    DWORD id = 0;
    ASSERT_TRUE(getRegString("Comet", "Table Exe", &text));
    EXPECT_EQ(text, "E:\\COMET\\comet.exe");
    ASSERT_TRUE(getRegString("Comet", "Table Bitmap", &text));
    EXPECT_EQ(text, "C:\\comet.bmp");
    ASSERT_TRUE(getRegString("Comet", "Table CD", &text));
    EXPECT_EQ(text, "Disc 2");
    ASSERT_TRUE(getRegDword("Comet", "Table Id", &id));
    EXPECT_EQ(id, 0x12u);
    // Harbour Lights was added with no options, so its subkey holds just Table Name and Table Exe.
    EXPECT_EQ(settingsValueCount("Harbour Lights"), 2) << "only the values given are written";

    // A relative executable is made full, since the shell starts it from wherever it runs.
    done("add Relative tables\\r.exe");
    ASSERT_TRUE(getRegString("Relative", "Table Exe", &text));
    // A drive letter followed by a colon shows the path was made full, and the relative part is
    // kept at its end.
    EXPECT_TRUE(text.size() > 2 && text[1] == ':' && text.find("\\tables\\r.exe") != std::string::npos)
        << text;

    // A subkey left behind by something else is not taken over.
    setRegString("Orphan", "Table Exe", "C:\\old.exe");
    // Table0 to Table2 are taken by the three adds above; the existing Orphan subkey is not in the
    // list, so add picks "Orphan (2)" instead of writing into it.
    EXPECT_EQ(done("add Orphan C:\\new.exe"), "added Table3: Orphan (subkey \"Orphan (2)\")\n");
}

// Eleven tables first, so that one more still fits and the twelfth can be tested after the
// refusals.
TEST_F(Pinballcat, AddRefusesWhatTheShellWouldNotShowOrStart)
{
    for (int n = 0; n < 11; ++n)
        addTable(n, "T" + std::to_string(n), "C:\\t.exe");
    // Worked limits from the cases: "C:\" plus 497 characters is a path of 500 characters and is
    // refused, while 496 (499 in all) is taken below; a name of 500 characters is refused; names
    // compare without regard to case, so "t0 table" matches "T0 Table".
    struct Case {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"add \"t0 table\" C:\\x.exe", "there is already a table named \"T0 Table\" (Table0)"},
        {"add X \"\"", "the executable path is empty"},
        {"add X C:\\" + std::string(497, 'x'), "the executable path has 500 characters"},
        {"add X C:\\x.exe --picture C:\\" + std::string(497, 'p'), "the picture path is longer"},
        {"add X C:\\x.exe --cd " + std::string(500, 'c'), "the CD label is longer"},
        {"add " + std::string(500, 'n') + " C:\\x.exe", "the name has 500 characters"},
        {"add \"\" C:\\x.exe", "a table needs a name"},
        {"add X C:\\x.exe --id seven", "the id must be a number: seven"},
        {"add X C:\\x.exe --colour red", "add does not know --colour"},
        {"add X C:\\x.exe --cd", "--cd needs a value"},
        {"add X", "add needs a name and an executable"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.substr(0, 60));
        ConsoleRun run = cat(c.arguments);
        // Every refusal ends with status 2.
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // No refused command may have added a table.
        EXPECT_EQ(tableValues().size(), 11u);
    }
    // The longest path the shell reads is taken, one more is not.
    EXPECT_EQ(cat("add Longest C:\\" + std::string(496, 'x')).status, 0u);
    // The accepted Longest table was the twelfth, so a thirteenth is refused as the list is full.
    ConsoleRun full = cat("add Thirteenth C:\\x.exe");
    EXPECT_EQ(full.status, 2u);
    EXPECT_NE(full.errors.find("already holds 12 tables"), std::string::npos) << full.errors;
    EXPECT_EQ(tableValues().size(), 12u);
}

TEST_F(Pinballcat, RemoveMoveAndRenameKeepTheListContiguous)
{
    // A to D land at Table0 to Table3 in that order.
    for (const char *name : {"A", "B", "C", "D"})
        done(std::string("add ") + name + " C:\\" + name + ".exe");
    // Naming B here makes its removal below clear this value as well.
    setRegString("", "Last Table Played", "B");

    // The name is matched without regard to case; moving D to position 0 shifts the others one
    // place down, giving D, A, B, C.
    EXPECT_EQ(done("move d 0"), "moved D from Table3 to Table0\n");
    EXPECT_EQ(tableValues(), (std::vector<std::string>{"D", "A", "B", "C"}));
    EXPECT_EQ(done("move D 3"), "moved D from Table0 to Table3\n");
    EXPECT_EQ(tableValues(), (std::vector<std::string>{"A", "B", "C", "D"}));

    // The Last Table Played message comes before the removal message; B's subkey is deleted and C
    // and D slide down to Table1 and Table2, leaving no gap.
    EXPECT_EQ(done("remove b"), "cleared Last Table Played, which named it\nremoved B (was Table1)\n");
    EXPECT_EQ(tableValues(), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_FALSE(settingsKeyExists("B"));
    std::string text;
    // The value is deleted, not set to something empty.
    EXPECT_FALSE(getRegString("", "Last Table Played", &text));

    // The subkey stays, so that "Last Table Played" and the table program still find it.
    EXPECT_EQ(done("rename C \"Comet Run\""), "renamed Table1 from C to Comet Run\n");
    // Only Table Name changes: the value still lies in subkey "C".
    ASSERT_TRUE(getRegString("C", "Table Name", &text));
    EXPECT_EQ(text, "Comet Run");
    // A new name that differs only in capitals from the current one is allowed, so the duplicate
    // check passes over the table being renamed.
    EXPECT_EQ(done("rename \"comet run\" \"COMET RUN\""), "renamed Table1 from Comet Run to COMET RUN\n");

    // With three tables left the valid positions are 0 to 2, so 3 and -1 are refused; "rename A D"
    // is refused because D's Table Name is "D" at Table2.
    struct Case {
        const char *arguments;
        const char *message;
    } refusals[] = {
        {"remove Z", "no table is named \"Z\""},
        {"move A 3", "the position must be a number from 0 to 2: 3"},
        {"move A -1", "the position must be a number from 0 to 2: -1"},
        {"move A first", "the position must be a number from 0 to 2: first"},
        {"rename A D", "there is already a table named \"D\" (Table2)"},
        {"rename A \"\"", "a table needs a name"},
        {"rename A", "rename needs the old and the new name"},
        {"remove", "remove needs the name of one table"},
    };
    // Taken before the refusals, so the comparison after them shows that none of the refused
    // commands wrote anything.
    std::string before = done("list");
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.arguments);
        ConsoleRun run = cat(c.arguments);
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    EXPECT_EQ(done("list"), before);
}

// Ghost sits past the gap at Table1; add fills Table1 with B, which would let the walk reach
// Ghost, so add first deletes the stray Table2 value and says so.
TEST_F(Pinballcat, EditsDropTheValuesTheShellNeverRead)
{
    addTable(0, "A", "C:\\a.exe");
    addTable(2, "Ghost", "C:\\g.exe");
    setRegString("", "Table02", "Other");  // not a name the shell makes: neither read nor dropped
    EXPECT_EQ(done("add B C:\\b.exe"),
              "dropped Table2 = \"Ghost\", which the shell never read\n"
              "added Table1: B (subkey \"B\")\n");
    EXPECT_EQ(tableValues(), (std::vector<std::string>{"A", "B"}));
    std::string text;
    EXPECT_FALSE(getRegString("", "Table2", &text));
    EXPECT_TRUE(settingsKeyExists("Ghost")) << "its subkey is left alone";
    // A zero-padded name is not one of the Table<n> values, so the edit does not touch it.
    EXPECT_TRUE(getRegString("", "Table02", &text));
}

// A small 8-bit picture, and files that the shell's loader refuses.
Bytes goodPicture()
{
    // A bitmap file and info header for 4 by 4 pixels at 8 bits, then the 256 palette entries of
    // four bytes an 8-bit bitmap carries, here all zero, then 16 pixel bytes, one byte per pixel;
    // a 4-byte row needs no padding.
    return concat({fileHeader(0), infoHeader({4, 4, 8}), Bytes(256 * 4, 0), patternBytes(16, 1)});
}

TEST_F(Pinballcat, CheckGivesOneLineATableAndFailsOnABrokenOne)
{
    // A real table program, so the executable is found and its header is accepted.
    std::string exe = copyTableProgram("checked.exe");
    TempFile good(goodPicture());
    // A 3-bit depth that check refuses.
    TempFile oddDepth(concat({fileHeader(0), infoHeader({4, 4, 3}), Bytes(64, 0)}));
    // The file header and only 20 further bytes, so the file ends before its headers do.
    TempFile cut(concat({fileHeader(0), Bytes(20, 0)}));
    // With the disc drive empty, OnDisc's executable is absent and its CD label makes check report
    // it as waiting for the CD instead of failing it.
    emptyDisc();
    addTable(0, "Good", exe);
    setRegString("Good", "Table Bitmap", good.path);
    addTable(1, "Bare", exe);
    addTable(2, "Gone", "C:\\nowhere\\gone.exe");
    setRegString("Gone", "Table Bitmap", "C:\\nowhere\\gone.bmp");
    addTable(3, "OnDisc", "E:\\disc.exe");
    setRegString("OnDisc", "Table CD", "Disc 2");
    addTable(4, "Odd", exe);
    setRegString("Odd", "Table Bitmap", oddDepth.path);
    addTable(5, "Cut", exe);
    setRegString("Cut", "Table Bitmap", cut.path);
    setRegString("", "Last Table Played", "Bare");

    ConsoleRun run = cat("check");
    // Gone, Odd and Cut fail, so the status is 1.
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.output,
              "ok    Table0 Good Table: executable found; picture loads\n"
              "ok    Table1 Bare Table: executable found; no picture set, shows the no-picture placeholder\n"
              "FAIL  Table2 Gone Table: executable missing: C:\\nowhere\\gone.exe; picture "
              "C:\\nowhere\\gone.bmp is missing, shows the no-picture placeholder\n"
              "CD    Table3 OnDisc Table: executable not there now: the shell asks for the CD "
              "labelled \"Disc 2\" in drive E:\\; no picture set, shows the on-CD placeholder\n"
              "FAIL  Table4 Odd Table: executable found; picture " + oddDepth.path +
                  " is refused: a size, depth or compression the shell does not convert, shows the "
                  "no-picture placeholder\n"
              "FAIL  Table5 Cut Table: executable found; picture " + cut.path +
                  " is refused: the file ends inside its headers, shows the no-picture placeholder\n"
              "ok    Last Table Played: \"Bare\", Table1 Bare Table\n");

    // Without the broken tables, a table waiting for its disc is no failure.
    for (const char *value : {"Table2", "Table4", "Table5"})
        RegDeleteKeyValueA(HKEY_CURRENT_USER, shellSettingsKey, value);
    // After the three deletions Table2 names OnDisc, so the walk is contiguous again and the only
    // lines that are not ok are CD lines; status 0 shows those do not count as failures.
    setRegString("", "Table2", "OnDisc");
    EXPECT_EQ(cat("check").status, 0u);
}

// PNG, JPEG and GIF pictures: check names each that the shell cannot show and why, and says
// when the system lacks the component that decodes them.
TEST_F(Pinballcat, CheckNamesPicturesInOtherFormatsThatCannotShow)
{
    std::string exe = copyTableProgram("checked.exe");
    // The sample pictures folder as a Windows path, with a trailing backslash so file names can be
    // appended directly.
    const std::string pictures = windowsPathOf(TEST_PICTURES) + "\\";
    // 64 zero bytes, which match no picture format the check knows.
    TempFile garbage(Bytes(64, 0));
    // A null says means the picture is expected to load; otherwise it holds the reason the FAIL
    // line gives.
    const struct {
        const char *name;
        std::string picture;
        const char *says;
    } tables[] = {
        {"Png", pictures + "wide.png", nullptr},
        {"Jpeg", pictures + "tall.jpg", nullptr},
        {"Huge", pictures + "huge.png", " is refused: too large (over 64 million pixels, or a side over 32768)"},
        {"Corrupt", pictures + "corrupt.png", " is refused: the imaging component cannot decode it"},
        {"Garbage", garbage.path, " is refused: not a picture (neither a bitmap nor a PNG, JPEG or GIF)"},
    };
    std::string expected;
    // Builds the expected output from the table, one line per entry, in the order the tables were
    // added.
    for (int i = 0; i < 5; i++) {
        addTable(i, tables[i].name, exe);
        setRegString(tables[i].name, "Table Bitmap", tables[i].picture);
        std::string head = "Table" + std::to_string(i) + " " + tables[i].name + " Table: executable found; picture";
        // A loaded picture ends its line with "loads"; a refused one names its path, the reason
        // and the placeholder shown instead.
        expected += tables[i].says ? "FAIL  " + head + " " + tables[i].picture + tables[i].says +
                                         ", shows the no-picture placeholder\n"
                                   : "ok    " + head + " loads\n";
    }
    // Last Table Played is never set in this test.
    expected += "ok    Last Table Played: none recorded yet: restart shows the shell instead\n";
    ConsoleRun run = cat("check");
    // Huge, Corrupt and Garbage fail, so the status is 1.
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.output, expected);

    // Wine told not to load the imaging component for the catalogue tool, as on a system
    // without it: the PNG and the JPEG cannot show, and check says why.
    const char overrides[] = "Software\\Wine\\AppDefaults\\pinballcat.exe\\DllOverrides";
    // The destructor deletes the override key and then its parent, so the setting is gone even
    // when an assertion below ends the test early; RegDeleteKeyA cannot delete a key that still
    // has subkeys, hence this order.
    struct Without {
        const char *key;
        bool made;
        ~Without()
        {
            RegDeleteKeyA(HKEY_CURRENT_USER, key);
            RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\pinballcat.exe");
        }
    } without = {overrides, RegSetKeyValueA(HKEY_CURRENT_USER, overrides, "windowscodecs", REG_SZ, "", 1) == 0};
    // made holds whether RegSetKeyValueA returned 0, that is, ERROR_SUCCESS; without the override
    // the run below would not test anything.
    ASSERT_TRUE(without.made);
    run = cat("check");
    EXPECT_EQ(run.status, 1u);
    // Only the Png and Jpeg lines are searched for; the other lines are left unpinned in this run.
    const std::string noImaging = " cannot be decoded: a PNG, JPEG or GIF needs the system's imaging component";
    EXPECT_NE(run.output.find("Table0 Png Table: executable found; picture " + pictures + "wide.png" + noImaging),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Table1 Jpeg Table: executable found; picture " + pictures + "tall.jpg" + noImaging),
              std::string::npos)
        << run.output;
}

// A disc mounted in another drive: check says where the shell finds the table and its picture,
// and drive moves the table there in one command, the picture with it when it lies on the same
// drive; nothing else is written.
TEST_F(Pinballcat, CheckFindsTheDiscInAnotherDriveAndDriveMovesTheTable)
{
    // E: is left empty and F: gets the disc files, so the table that names E: can only be found on
    // F:.
    emptyDisc('E');
    emptyDisc('F');
    ASSERT_TRUE(putTableProgramOnDisc("SPACE\\space.exe", 'F'));
    Bytes picture = goodPicture();
    ASSERT_TRUE(putOnDisc("SPACE\\space.bmp", std::string(picture.begin(), picture.end()), 'F'));
    addTable(0, "Space", "E:\\SPACE\\space.exe");
    setRegString("Space", "Table Bitmap", "E:\\SPACE\\space.bmp");
    // A real label, which check uses to find the disc, here in F:.
    setRegString("Space", "Table CD", secondDiscLabel);
    addTable(1, "Local", "C:\\Tables\\local.exe");
    // Local's executable and picture both lie on C:, so the drive moves below carry the picture
    // along.
    setRegString("Local", "Table Bitmap", "C:\\Tables\\local.bmp");

    ConsoleRun run = cat("check");
    // Only the first line, the Space table's, is compared.
    EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1),
              "ok    Table0 Space Table: executable found on the disc in drive F:\\, which the shell "
              "starts it from: F:\\SPACE\\space.exe; picture loads from the disc in drive F:\\\n");
    std::string exe, bitmap;

    // The letter is accepted in lower case and with a colon; the executable and the picture both
    // move from E: to F: because both lay on E:.
    EXPECT_EQ(done("drive \"Space Table\" f:"), "moved Space Table to drive F: F:\\SPACE\\space.exe\n"
                                      "    picture F:\\SPACE\\space.bmp\n");
    ASSERT_TRUE(getRegString("Space", "Table Exe", &exe));
    ASSERT_TRUE(getRegString("Space", "Table Bitmap", &bitmap));
    EXPECT_EQ(exe, "F:\\SPACE\\space.exe");
    EXPECT_EQ(bitmap, "F:\\SPACE\\space.bmp");
    // A bare letter works too, and the picture on C: moves with the executable from C:.
    EXPECT_EQ(done("drive \"Local Table\" D"), "moved Local Table to drive D: D:\\Tables\\local.exe\n"
                                     "    picture D:\\Tables\\local.bmp\n");
    // The picture now lies on C: while the executable is on D:, so the next move leaves the
    // picture alone.
    setRegString("Local", "Table Bitmap", "C:\\Pictures\\local.bmp");
    EXPECT_EQ(done("drive \"Local Table\" E:\\"), "moved Local Table to drive E: E:\\Tables\\local.exe\n");
    ASSERT_TRUE(getRegString("Local", "Table Bitmap", &bitmap));
    EXPECT_EQ(bitmap, "C:\\Pictures\\local.bmp") << "a picture on another drive stays";

    // A network path has no drive letter to change, which the last refusal below relies on.
    addTable(2, "Share", "\\\\server\\tables\\share.exe");
    struct Case {
        const char *arguments;
        const char *message;
    } refusals[] = {
        {"drive Nowhere F", "no table is named \"Nowhere\""},
        {"drive \"Space Table\" 1", "the drive must be a letter from A to Z"},
        {"drive \"Space Table\" FF", "the drive must be a letter from A to Z"},
        {"drive \"Space Table\"", "drive needs a table's name and a drive letter"},
        {"drive \"Share Table\" F", "is on no lettered drive"},
    };
    // Taken before the refusals, so the comparison after them shows none wrote anything.
    std::string before = done("list");
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.arguments);
        ConsoleRun refused = cat(c.arguments);
        EXPECT_EQ(refused.status, 2u);
        EXPECT_NE(refused.errors.find(c.message), std::string::npos) << refused.errors;
    }
    EXPECT_EQ(done("list"), before);
    // Leaves F: empty again for the tests that follow.
    emptyDisc('F');
}

// A table whose drive is gone (G: does not exist) is looked for on its disc as in the shell, and
// the header is read from the file that the shell would start. The default label, in any
// capitals, lets the path alone decide.
TEST_F(Pinballcat, CheckLooksForATableWhoseDriveIsGoneOnItsDisc)
{
    emptyDisc('E');
    emptyDisc('F');
    ASSERT_TRUE(putTableProgramOnDisc("SPACE\\space.exe", 'F'));
    Bytes picture = goodPicture();
    ASSERT_TRUE(putOnDisc("SPACE\\space.bmp", std::string(picture.begin(), picture.end()), 'F'));
    // A program header for the Alpha processor, which none of the hosts can start.
    Bytes alpha = peProgram(IMAGE_FILE_MACHINE_ALPHA);
    ASSERT_TRUE(putOnDisc("ALPHA\\alpha.exe", std::string(alpha.begin(), alpha.end()), 'F'));
    addTable(0, "Space", "G:\\SPACE\\space.exe");
    setRegString("Space", "Table Bitmap", "G:\\SPACE\\space.bmp");
    setRegString("Space", "Table CD", secondDiscLabel);
    // Waiting names the same path as Space but a label no disc carries, so check reports it as
    // waiting for that CD in drive G:.
    addTable(1, "Waiting", "G:\\SPACE\\space.exe");
    setRegString("Waiting", "Table CD", "Vantrel2 Disc 3");
    addTable(2, "Alpha", "G:\\ALPHA\\alpha.exe");
    // The default label in other capitals: the path alone decides, so G:\ALPHA\alpha.exe is found
    // as F:\ALPHA\alpha.exe and its header is read from there.
    setRegString("Alpha", "Table CD", "UNRECOGNIZED cd");

    ConsoleRun run = cat("check");
    // Only the Alpha table fails, and that is enough for status 1.
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.output,
              "ok    Table0 Space Table: executable found on the disc in drive F:\\, which the shell "
              "starts it from: F:\\SPACE\\space.exe; picture loads from the disc in drive F:\\\n"
              "CD    Table1 Waiting Table: executable not there now: the shell asks for the CD "
              "labelled \"Vantrel2 Disc 3\" in drive G:\\; no picture set, shows the on-CD "
              "placeholder\n"
              "FAIL  Table2 Alpha Table: executable F:\\ALPHA\\alpha.exe is a program for the Alpha "
              "processor, which this " + testHost().name + " Windows cannot start; it needs a Windows "
              "built for that processor; no picture set, shows the on-CD placeholder\n"
              "ok    Last Table Played: none recorded yet: restart shows the shell instead\n");
    emptyDisc('F');
}

TEST_F(Pinballcat, CheckTellsWhatRestartWillDoWithTheLastTablePlayed)
{
    // Listed is in the list; Unlisted has an executable but no Table<n> value names it; Empty has
    // a name but no executable; no subkey named Vanished is made.
    std::string exe = copyTableProgram("checked.exe");
    addTable(0, "Listed", exe);
    setRegString("Unlisted", "Table Exe", exe);
    setRegString("Empty", "Table Name", "Empty");
    struct Case {
        const char *recorded;
        // The status the whole check is expected to end with, not only its last line.
        DWORD status;
        std::string line;
    } cases[] = {
        {nullptr, 0, "ok    Last Table Played: none recorded yet: restart shows the shell instead\n"},
        {"listed", 0, "ok    Last Table Played: \"listed\", Table0 Listed Table\n"},
        {"Unlisted", 0, "ok    Last Table Played: \"Unlisted\", not in the list: restart runs " + exe + "\n"},
        {"Empty", 1, "FAIL  Last Table Played: \"Empty\", which has no Table Exe: restart does nothing\n"},
        {"Vanished", 1, "FAIL  Last Table Played: \"Vanished\", which is no subkey: restart does nothing\n"},
    };
    // The cases run in order and each sets the value anew; the first relies on it being unset, so
    // it has to stay first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recorded ? c.recorded : "none");
        // The lookup ignores capitals: "listed" finds the subkey Listed.
        if (c.recorded)
            setRegString("", "Last Table Played", c.recorded);
        ConsoleRun run = cat("check");
        EXPECT_EQ(run.status, c.status);
        std::string &output = run.output;
        // Guards the substr below against an output shorter than the expected line.
        ASSERT_GE(output.size(), c.line.size()) << output;
        EXPECT_EQ(output.substr(output.size() - c.line.size()), c.line);
    }
    // Looking up the missing subkey must not create it.
    EXPECT_FALSE(settingsKeyExists("Vanished")) << "checking creates no key";
}

TEST_F(Pinballcat, ExportClearImportGivesTheSameList)
{
    // Quotes in a subkey name, which the export has to escape.
    addTable(0, "Harbour \"Lights\"", "C:\\Vantrel2\\harbour.exe");
    // The largest DWORD, which must come back unchanged.
    setRegDword("Harbour \"Lights\"", "Table Id", 0xFFFFFFFF);
    // A path ending in a backslash, so the escaped text ends in an escaped backslash right before
    // the closing quote.
    setRegString("Harbour \"Lights\"", "Table Bitmap", "C:\\pictures\\");
    addTable(1, "Comet", "E:\\COMET\\comet.exe");
    // A CD label with a semicolon, an equals sign and quotes in it.
    setRegString("Comet", "Table CD", "Disc; 2 = \"two\"");
    // What a table program keeps in its own subkey goes along, whatever its type.
    BYTE scores[40];
    // The cast wraps each byte: 39 times 7 is 273, stored as 17.
    for (int i = 0; i < 40; ++i)
        scores[i] = (BYTE)(i * 7);
    setRegBinary("Comet", "High Scores", REG_BINARY, scores, sizeof scores);
    // The size 5 is the four characters plus the terminating NUL; the CR LF inside has to survive
    // the round trip.
    setRegBinary("Comet", "Two Lines", REG_SZ, "a\r\nb", 5);
    // Seven bytes are "%TEMP%" and its NUL; the value keeps REG_EXPAND_SZ as its type.
    setRegBinary("Comet", "Expand", REG_EXPAND_SZ, "%TEMP%", 7);
    // A subkey below a table's subkey, which the export has to carry as well.
    setRegString("Comet\\Options", "Sound", "on");
    // Table3 lies past the gap at Table2, so the export leaves it out.
    addTable(3, "Unread", "C:\\unread.exe");

    std::string file = testDirectory() + "catalogue_roundtrip.reg";
    // Deleted first, so a file left by an earlier run cannot stand in for this export.
    DeleteFileA(file.c_str());
    std::string listed = done("list");
    // Two tables: Unread is not counted.
    EXPECT_EQ(done("export \"" + file + "\""), "exported 2 tables to " + file + "\n");
    // With the whole key gone, everything the list shows next can only come from the file.
    deleteSettingsKey();
    EXPECT_EQ(done("import \"" + file + "\""), "imported " + file + "\n");
    // The same list, less the "Not read by the shell" tail, which named Table3.
    EXPECT_EQ(done("list"), listed.substr(0, listed.find("Not read")));

    std::string text;
    EXPECT_FALSE(settingsKeyExists("Unread")) << "only the tables the shell reads are exported";
    ASSERT_TRUE(getRegString("Comet\\Options", "Sound", &text));
    EXPECT_EQ(text, "on");
    std::string other = testDirectory() + "catalogue_roundtrip2.reg";
    // Exporting what was imported and comparing the bytes: any value whose type or data changed on
    // the way would make the second file differ.
    done("export \"" + other + "\"");
    std::ifstream first(file, std::ios::binary), second(other, std::ios::binary);
    std::string firstText((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    std::string secondText((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
    EXPECT_EQ(firstText, secondText) << "every value comes back with its type and data";
    // Ten characters: REGEDIT4 and CR LF.
    EXPECT_EQ(firstText.substr(0, 10), "REGEDIT4\r\n");
    // Closed before the files are deleted, since a file still open here may not be deletable.
    first.close();
    second.close();
    DeleteFileA(file.c_str());
    DeleteFileA(other.c_str());
}

TEST_F(Pinballcat, ImportIsAllOrNothing)
{
    addTable(0, "Old", "C:\\old.exe");
    // Left without its closing bracket, so each case can append "]", "\New]" or another name and
    // bracket.
    std::string settings = "[HKEY_CURRENT_USER\\Software\\Corvane\\Vantrel2Demo";
    std::string good = "REGEDIT4\r\n\r\n" + settings + "]\r\n\"Table0\"=\"New\"\r\n\r\n" + settings +
                       "\\New]\r\n\"Table Name\"=\"New\"\r\n\"Table Exe\"=\"C:\\\\new.exe\"\r\n";
    // "A key beside it" appends "Other" straight to the settings key's name, making a sibling
    // whose name merely starts with it, which must still count as outside.
    struct Case {
        const char *what;
        std::string contents;
        std::string message;
    } cases[] = {
        {"no header", "[x]\r\n", "line 1: the file does not begin with REGEDIT4"},
        {"a key elsewhere", good + "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"a\"=\"b\"\r\n",
         "line 9: the key lies outside the shell's settings"},
        {"a key beside it", good + settings + "Other]\r\n", "line 9: the key lies outside"},
        {"a deletion", good + "[-" + settings.substr(1) + "\\New]\r\n", "line 9: deleting a key"},
        {"a bad dword", good + "\"Table Id\"=dword:12345678A\r\n", "line 9: not a dword"},
        {"bad hex", good + "\"x\"=hex:1,zz\r\n", "line 9: not a list of hexadecimal bytes"},
        {"an open quote", good + "\"x=\"y\r\n", "line 9: a value needs"},
        {"a value first", "REGEDIT4\r\n\"a\"=\"b\"\r\n", "line 2: a value before any [key] line"},
        {"a relative path too long once full",
         good + "\"Table Bitmap\"=\"" + std::string(480, 'p') + ".bmp\"\r\n",
         "line 9: \"Table Bitmap\" made full from the file's folder is too long for a path"},
        // Registry key names hold at most 255 characters: this one fails as it is written,
        // after the keys before it were.
        {"a key that cannot be written", good + settings + "\\" + std::string(300, 'k') + "]\r\n",
         "line 9: the key [Software\\Corvane\\Vantrel2Demo\\" + std::string(300, 'k') +
             "] could not be written; the settings are as they were"},
    };
    // The list before any case; every refused import must leave it exactly so.
    std::string listed = done("list");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file(Bytes(c.contents.begin(), c.contents.end()));
        ConsoleRun run = cat("import \"" + file.path + "\"");
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(done("list"), listed);
        // Even in the last case, where keys before the failing one were already written, nothing
        // of the file is left behind.
        EXPECT_FALSE(settingsKeyExists("New"));
    }
    TempFile file(Bytes(good.begin(), good.end()));
    done("import \"" + file.path + "\"");
    // The good file alone imports, and Table0 now names New instead of Old.
    EXPECT_EQ(tableValues(), std::vector<std::string>{"New"});
}

// Sets the current folder of the test, and of the programs it starts, until its end.
struct CurrentFolder {
    char saved[MAX_PATH];
    explicit CurrentFolder(const std::string &folder)
    {
        // Saved before the change so the destructor can go back to it.
        GetCurrentDirectoryA(MAX_PATH, saved);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryA(saved); }
};

// A text as a .reg file writes it: quoted, with backslashes and quotes escaped.
std::string regText(const std::string &text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

// A .reg file that travels with its tables (an unpacked zip) names them relative to its own
// folder. The import makes those paths full from there, not from where the tool runs, and
// writes everything else as it stands; the file is given by a path relative to another folder.
TEST_F(Pinballcat, ImportMakesRelativePathsFullFromTheFilesFolder)
{
    const std::string tests = testDirectory();
    const std::string folder = tests + "unpacked here\\";
    const std::string elsewhere = tests + "elsewhere";
    // The folder name has a blank in it, so the import command has to quote the file's path.
    CreateDirectoryA(folder.c_str(), NULL);
    CreateDirectoryA(elsewhere.c_str(), NULL);
    // From the cases: "Shell Exe", "Table Exe" and "Table Bitmap" (matched without regard to case,
    // as "table exe" shows) in the root key or a table subkey are made full from the file's
    // folder, with "." and ".." resolved and slashes turned into backslashes; quoted, full,
    // network, rooted and drive-relative paths, "pb_oncd_bmp", other values and values in deeper
    // subkeys are written as they stand.
    struct Case {
        std::string subkey;
        const char *name;
        std::string written, stored;
    } cases[] = {
        {"", "Shell Exe", "pinballshell.exe", folder + "pinballshell.exe"},
        {"beside", "Table Exe", "harbour.exe", folder + "harbour.exe"},
        {"below", "Table Bitmap", "art/comet.bmp", folder + "art\\comet.bmp"},
        {"dots", "table exe", ".\\tables\\..\\carnival.exe", folder + "carnival.exe"},
        {"above", "Table Bitmap", "..\\shared art\\x.bmp", tests + "shared art\\x.bmp"},
        // The shell takes an unquoted value, blanks and all, for one path.
        {"blanks", "Table Exe", "my tables\\harbour.exe -fast", folder + "my tables\\harbour.exe -fast"},
        // A quoted program is run with its arguments as written.
        {"quoted", "Table Exe", "\"harbour.exe\" -fast", "\"harbour.exe\" -fast"},
        {"full", "Table Exe", "C:\\Vantrel2\\harbour.exe", "C:\\Vantrel2\\harbour.exe"},
        {"network", "Table Exe", "\\\\server\\tables\\x.exe", "\\\\server\\tables\\x.exe"},
        {"rooted", "Table Bitmap", "\\art\\x.bmp", "\\art\\x.bmp"},
        {"drive", "Table Exe", "D:x.exe", "D:x.exe"},
        {"resource", "Table Bitmap", "pb_oncd_bmp", "pb_oncd_bmp"},
        {"not a path", "Table CD", "discs\\one", "discs\\one"},
        {"not read", "Notes", "notes.txt", "notes.txt"},
        {"beside\\Options", "Table Exe", "options.exe", "options.exe"},
    };
    const std::string settings = "[HKEY_CURRENT_USER\\Software\\Corvane\\Vantrel2Demo";
    std::string contents = "REGEDIT4\r\n";
    // One key block per case; an empty subkey puts the value in the settings key itself.
    for (const Case &c : cases)
        contents += "\r\n" + settings + (c.subkey.empty() ? "" : "\\" + c.subkey) + "]\r\n" +
                    regText(c.name) + "=" + regText(c.written) + "\r\n";
    const std::string file = folder + "tables.reg";
    ASSERT_TRUE(writeWholeFile(file, contents.data(), contents.size()));
    {
        // The file path is relative to elsewhere, so it only resolves if the tool reads it from
        // its current folder, while the values are made full from the file's own folder; the scope
        // puts the folder back before the checks.
        CurrentFolder current(elsewhere);
        done("import \"..\\unpacked here\\tables.reg\"");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subkey + ": " + c.written);
        std::string stored;
        // An empty subkey reads the value from the settings key itself.
        ASSERT_TRUE(getRegString(c.subkey, c.name, &stored));
        EXPECT_EQ(stored, c.stored);
    }
    // The file goes first, since RemoveDirectoryA removes only an empty folder.
    DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
    RemoveDirectoryA(elsewhere.c_str());
}

TEST_F(Pinballcat, HelpAndMisuse)
{
    // help succeeds with status 0; each misuse below ends with status 2 and a message.
    ConsoleRun help = cat("help");
    EXPECT_EQ(help.status, 0u);
    // Only the first 27 characters of the usage line are fixed.
    EXPECT_EQ(help.output.compare(0, 27, "usage: pinballcat COMMAND ."), 0) << help.output;
    struct Case {
        const char *arguments;
        const char *message;
    } cases[] = {
        {"", "usage: pinballcat COMMAND"},
        {"lists", "no command \"lists\"; pinballcat help lists them"},
        {"list everything", "list takes no arguments"},
        {"check now", "check takes no arguments"},
        {"export", "export needs the name of the file to write"},
        {"import a.reg b.reg", "import needs the name of the file to read"},
        {"import C:\\no\\such.reg", "cannot read C:\\no\\such.reg"},
        {"export C:\\no\\such\\folder\\x.reg", "cannot write C:\\no\\such\\folder\\x.reg"},
        {"check-table", "check-table needs the path of one table program"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        ConsoleRun run = cat(c.arguments);
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}


// The window's scale: set, shown and given back to the DPI; anything but a whole number from
// 1 to 8 is refused with status 2 and leaves the value as it was.
TEST_F(Pinballcat, ScaleSetsShowsAndRefusesWhatIsNoScale)
{
    // Unset, the scale is reported as auto followed by what the tool works out; only those eleven
    // characters are compared.
    EXPECT_EQ(done("scale").compare(0, 11, "scale auto:"), 0);
    EXPECT_EQ(done("scale 3"), "scale 3\n");
    DWORD value = 0;
    // scale 3 is stored as the DWORD Window Scale in the settings key.
    EXPECT_TRUE(getRegDword("", "Window Scale", &value));
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(done("scale"), "scale 3 (the player's)\n");
    // Covers values out of range (0, 9, 100), a fraction, signs, trailing text, a word, an empty
    // argument and two arguments.
    for (const char *word : {"0", "9", "2.5", "-1", "+2", "3x", "two", "\"\"", "100", "1 2"}) {
        SCOPED_TRACE(word);
        ConsoleRun run = cat(std::string("scale ") + word);
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find("from 1 to 8"), std::string::npos) << run.errors;
        EXPECT_TRUE(getRegDword("", "Window Scale", &value));
        // Each refusal leaves the stored 3 in place.
        EXPECT_EQ(value, 3u);
    }
    // Both ends of the range, 8 and 1, are taken.
    EXPECT_EQ(done("scale 8"), "scale 8\n");
    EXPECT_EQ(done("scale 1"), "scale 1\n");
    EXPECT_EQ(done("scale auto"), "scale auto\n");
    // scale auto deletes the value instead of storing anything.
    EXPECT_FALSE(getRegDword("", "Window Scale", &value));
    // A value the shell passes over for the DPI is shown as what the shell does.
    setRegDword("", "Window Scale", 12);
    // 12 lies outside 1 to 8, so it is reported as auto.
    EXPECT_EQ(done("scale").compare(0, 11, "scale auto:"), 0);
}

// The per-user key in which Windows keeps compatibility layers, one value per program named by its
// full path; it is the user's real key, not the test's settings key.
const char layersKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";

// Windows' compatibility settings of one program; false when it has none.
bool getLayers(const std::string &exe, std::string *value)
{
    DWORD size = 0, type = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, layersKey, exe.c_str(), RRF_RT_ANY, &type, NULL, &size) !=
        ERROR_SUCCESS)
        return false;
    std::string data(size, '\0');
    if (RegGetValueA(HKEY_CURRENT_USER, layersKey, exe.c_str(), RRF_RT_ANY, &type, &data[0], &size) !=
        ERROR_SUCCESS)
        return false;
    EXPECT_EQ(type, (DWORD)REG_SZ) << exe;
    *value = data.c_str();
    return true;
}

// The size passed counts the terminating NUL as well.
void setLayers(const std::string &exe, const std::string &value)
{
    RegSetKeyValueA(HKEY_CURRENT_USER, layersKey, exe.c_str(), REG_SZ, value.c_str(),
                    (DWORD)value.size() + 1);
}

// The settings of the programs a test names, put back as they were when it ends.
struct SavedLayers {
    std::vector<std::string> exes;
    // One entry per program in exes, same order: whether it had a value, and the value.
    std::vector<std::pair<bool, std::string>> values;
    explicit SavedLayers(std::initializer_list<std::string> programs) : exes(programs)
    {
        for (const std::string &exe : exes) {
            std::string value;
            bool present = getLayers(exe, &value);
            values.push_back({present, value});
            RegDeleteKeyValueA(HKEY_CURRENT_USER, layersKey, exe.c_str());
        }
    }
    ~SavedLayers()
    {
        for (size_t i = 0; i < exes.size(); ++i) {
            // Deleted first so a program that had no value before ends with none.
            RegDeleteKeyValueA(HKEY_CURRENT_USER, layersKey, exes[i].c_str());
            if (values[i].first)
                setLayers(exes[i], values[i].second);
        }
    }
};

// Paths used only as value names under the Layers key; neither program is started here.
const std::string harbourExe = "C:\\Vantrel2\\harbour.exe";
const std::string cometExe = "E:\\COMET\\comet.exe";

// The value is the one the compatibility tab of Windows 8 and later writes: "~", then the
// layers apart by single blanks, in Windows' spelling and order, each once.
TEST_F(Pinballcat, CompatWritesTheLayersValueAsWindowsDoes)
{
    // Both programs' real settings are saved and put back at the end of the test.
    SavedLayers saved{harbourExe, cometExe};
    addTable(0, "Harbour", harbourExe);
    addTable(1, "Comet", cometExe);
    // compat prints the layers in the order and spelling it writes them.
    EXPECT_EQ(done("compat \"Harbour Table\" 256COLOR 640X480"),
              "Harbour Table (" + harbourExe + ") runs with: 256COLOR 640X480\n");
    // Examples: lower-case words come out in capitals and in a fixed order; a quoted argument with
    // two words gives both; WIN95 given twice is written once; DWM8And16BitMitigation keeps its
    // mixed case.
    struct Case {
        const char *arguments;
        const char *value;
    } cases[] = {
        {"256COLOR 640X480", "~ 256COLOR 640X480"},
        {"640x480 256color", "~ 256COLOR 640X480"},
        {"\"win95 DisableDXMaximizedWindowedMode\" RUNASADMIN WIN95", "~ RUNASADMIN DISABLEDXMAXIMIZEDWINDOWEDMODE WIN95"},
        {"dwm8and16bitmitigation 256COLOR", "~ 256COLOR DWM8And16BitMitigation"},
        {"16BITCOLOR", "~ 16BITCOLOR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        // Deleted before each case, so the value comes from that case's arguments alone.
        RegDeleteKeyValueA(HKEY_CURRENT_USER, layersKey, harbourExe.c_str());
        // The table's name is matched without regard to case.
        done(std::string("compat \"harbour table\" ") + c.arguments);
        std::string value;
        ASSERT_TRUE(getLayers(harbourExe, &value));
        EXPECT_EQ(value, c.value);
    }
    // A value the compatibility tab wrote, with its marks in front, shows without them.
    setLayers(cometExe, "~^ HIGHDPIAWARE WINXPSP3");
    std::string listed = done("list");
    // Harbour's value is "~ 16BITCOLOR" from the last case above; a compat line follows the CD
    // label only for a table that has a value, as the first list test, with none, shows.
    EXPECT_NE(listed.find("    CD label    Unrecognized CD\n    compat      16BITCOLOR\nTable1"),
              std::string::npos) << listed;
    // The "~^" marks in Comet's value are not shown.
    EXPECT_NE(listed.find("    compat      HIGHDPIAWARE WINXPSP3\n2 tables"), std::string::npos)
        << listed;

    EXPECT_EQ(done("compat \"Harbour Table\" --clear"),
              "cleared the compatibility settings of Harbour Table (" + harbourExe + ")\n");
    std::string value;
    EXPECT_FALSE(getLayers(harbourExe, &value));
    // A second clear, with nothing left, still succeeds and says so.
    EXPECT_EQ(done("compat \"Harbour Table\" --clear"), "Harbour Table had no compatibility settings\n");
    EXPECT_EQ(done("list").find("compat      16BITCOLOR"), std::string::npos);
}

TEST_F(Pinballcat, CompatRefusesWhatWindowsWouldNotTake)
{
    // Not a full path, so compat cannot use it as a value name.
    const std::string relative = "tables\\relative.exe";
    SavedLayers saved{harbourExe, relative};
    addTable(0, "Harbour", harbourExe);
    addTable(1, "Relative", relative);
    // Every refusal below must leave this value as it is.
    setLayers(harbourExe, "~ 256COLOR");
    // Refused: a misspelled layer (the message lists the known ones), a comma list taken as one
    // unknown word, a name without " Table", two pairs that exclude each other, a blank argument,
    // --clear with settings, no settings at all, and a table with a relative executable.
    struct Case {
        const char *arguments;
        const char *message;
    } cases[] = {
        {"compat \"Harbour Table\" 256COLOUR", "no compatibility setting is named \"256COLOUR\"; the "
                                                "settings are: RUNASADMIN 256COLOR 16BITCOLOR 640X480 "},
        {"compat \"Harbour Table\" 640X480,WIN95", "no compatibility setting is named \"640X480,WIN95\""},
        {"compat Harbour 256COLOR", "no table is named \"Harbour\""},
        {"compat \"Harbour Table\" WIN95 WIN98", "WIN95 and WIN98 cannot both be set"},
        {"compat \"Harbour Table\" 16bitcolor 256color", "256COLOR and 16BITCOLOR cannot both be set"},
        {"compat \"Harbour Table\" \" \"", "compat needs at least one setting, or --clear"},
        {"compat \"Harbour Table\" --clear 256COLOR", "--clear takes no settings"},
        {"compat \"Harbour Table\"", "compat needs a table's name and its settings"},
        {"compat \"Relative Table\" 256COLOR", "the executable of Relative Table is no full path"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        ConsoleRun run = cat(c.arguments);
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        std::string value;
        ASSERT_TRUE(getLayers(harbourExe, &value));
        EXPECT_EQ(value, "~ 256COLOR");
    }
}

// Windows keeps the settings per program: they go with the last table that starts it.
TEST_F(Pinballcat, RemoveClearsTheSettingsOfAProgramNoTableStartsAnyMore)
{
    SavedLayers saved{harbourExe, cometExe};
    addTable(0, "Harbour", harbourExe);
    // Two tables start the same program.
    addTable(1, "Night", harbourExe);
    addTable(2, "Comet", cometExe);
    setLayers(harbourExe, "~ 256COLOR");
    setLayers(cometExe, "~ WIN95");
    std::string value;
    // Night still starts the program, so its value stays.
    EXPECT_EQ(done("remove \"Harbour Table\""), "removed Harbour Table (was Table0)\n");
    ASSERT_TRUE(getLayers(harbourExe, &value));
    EXPECT_EQ(value, "~ 256COLOR");
    // Night is Table0 now that Harbour is gone, and with no table left starting the program its
    // value is cleared first.
    EXPECT_EQ(done("remove \"Night Table\""),
              "cleared the compatibility settings of " + harbourExe + "\nremoved Night Table (was Table0)\n");
    EXPECT_FALSE(getLayers(harbourExe, &value));
    ASSERT_TRUE(getLayers(cometExe, &value));
    // Another program's value is untouched.
    EXPECT_EQ(value, "~ WIN95");
}

// The value may hold what the user set in the program's Properties, words that pinballcat does
// not know and Windows' marks in front: compat, --clear and remove change only the layers that
// pinballcat sets, and the value goes only when nothing else is left in it.
TEST_F(Pinballcat, CompatKeepsWhatItDoesNotSet)
{
    SavedLayers saved{harbourExe};
    addTable(0, "Harbour", harbourExe);
    const std::string clear = "compat \"Harbour Table\" --clear";
    const std::string cleared = "cleared the compatibility settings of Harbour Table (" + harbourExe + ")";
    // Traced from the cases: setting 640X480 and 16BITCOLOR drops 256COLOR and WIN95 but keeps
    // RUNASADMIN and the unknown FUTURELAYER in front of the new layers; a value without the "~"
    // mark and asking for what it already holds is left as it stands, lower case included; a clear
    // that leaves only marks deletes the value.
    struct Case {
        const char *before;
        std::string arguments;
        const char *after;  // nullptr: the value is gone
        std::string output;
    } cases[] = {
        {"~ RUNASADMIN 256COLOR FUTURELAYER WIN95", "compat \"Harbour Table\" 640x480 16BITCOLOR",
         "~ RUNASADMIN FUTURELAYER 16BITCOLOR 640X480",
         "Harbour Table (" + harbourExe + ") runs with: RUNASADMIN FUTURELAYER 16BITCOLOR 640X480\n"},
        {"~ # HIGHDPIAWARE DISABLEDXMAXIMIZEDWINDOWEDMODE WIN95", "compat \"Harbour Table\" DPIUNAWARE WIN98",
         "~ # DISABLEDXMAXIMIZEDWINDOWEDMODE DPIUNAWARE WIN98",
         "Harbour Table (" + harbourExe + ") runs with: DISABLEDXMAXIMIZEDWINDOWEDMODE DPIUNAWARE WIN98\n"},
        {"runasadmin 256COLOR", "compat \"Harbour Table\" RUNASADMIN 256COLOR", "runasadmin 256COLOR",
         "Harbour Table (" + harbourExe + ") runs with: runasadmin 256COLOR\n"},
        {"~ RUNASADMIN 256COLOR FUTURELAYER 640X480", clear, "~ RUNASADMIN FUTURELAYER",
         cleared + "; kept: RUNASADMIN FUTURELAYER\n"},
        {"~ # 256COLOR 640X480", clear, nullptr, cleared + "\n"},
        {"~", clear, nullptr, cleared + "\n"},
        {"~ HIGHDPIAWARE", clear, "~ HIGHDPIAWARE",
         "Harbour Table had no compatibility settings that pinballcat sets; kept: HIGHDPIAWARE\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.arguments);
        setLayers(harbourExe, c.before);
        EXPECT_EQ(done(c.arguments), c.output);
        std::string value;
        // A deleted value makes getLayers return false without touching value, which therefore
        // stays "" for the comparison below.
        EXPECT_EQ(getLayers(harbourExe, &value), c.after != nullptr);
        EXPECT_EQ(value, c.after ? c.after : "");
    }

    // remove keeps the layer that pinballcat does not set and says what it kept.
    setLayers(harbourExe, "~ 256COLOR DISABLEDXMAXIMIZEDWINDOWEDMODE");
    EXPECT_EQ(done("remove \"Harbour Table\""),
              "cleared the compatibility settings of " + harbourExe +
                  "; kept: DISABLEDXMAXIMIZEDWINDOWEDMODE\nremoved Harbour Table (was Table0)\n");
    std::string value;
    ASSERT_TRUE(getLayers(harbourExe, &value));
    EXPECT_EQ(value, "~ DISABLEDXMAXIMIZEDWINDOWEDMODE");
}

// The value is read whatever its length: list shows it, and compat keeps all of it.
TEST_F(Pinballcat, ListAndCompatReadALongValue)
{
    SavedLayers saved{harbourExe};
    addTable(0, "Harbour", harbourExe);
    std::string words;
    // The loop stops at the first length of 1500 or more: ten one-digit words give 130 characters,
    // ninety two-digit words bring it to 1390, and eight three-digit ones to 1510, ending at
    // FUTURELAYER107.
    for (int i = 0; words.size() < 1500; ++i)
        words += " FUTURELAYER" + std::to_string(i);
    setLayers(harbourExe, "~" + words + " 256COLOR");
    std::string listed = done("list");
    // substr(1) drops the blank in front of the first word, since the value's "~" is not shown.
    EXPECT_NE(listed.find("    compat      " + words.substr(1) + " 256COLOR\n"), std::string::npos)
        << listed;
    // 640X480 takes the place of 256COLOR; the unknown words keep their order.
    done("compat \"Harbour Table\" 640X480");
    std::string value;
    ASSERT_TRUE(getLayers(harbourExe, &value));
    EXPECT_EQ(value, "~" + words + " 640X480");
}

// Lets this user only read the Layers key (and give its permissions back) while it lives: a
// key the user may not write, as an administrator's policy can leave it.
struct ReadOnlyLayersKey {
    // The self-relative security descriptor as RegGetKeySecurity gives it, kept in a string used
    // as a byte buffer.
    std::string saved;
    bool locked = false;
    ReadOnlyLayersKey()
    {
        HKEY key;
        // Creates the key when it is missing, so there is always a key to restrict.
        if (RegCreateKeyExA(HKEY_CURRENT_USER, layersKey, 0, NULL, 0, READ_CONTROL | WRITE_DAC, NULL,
                            &key, NULL) != ERROR_SUCCESS)
            return;
        DWORD size = 0;
        // The first call, with no buffer, only learns the size.
        RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, NULL, &size);
        saved.assign(size, '\0');
        PSECURITY_DESCRIPTOR readOnly = NULL;
        // The descriptor made from the SDDL string is set on the key and freed with LocalFree once
        // it has been applied.
        if (size > 0 &&
            RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, &saved[0], &size) == ERROR_SUCCESS &&
            ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;KRWD;;;WD)", SDDL_REVISION_1,
                                                                 &readOnly, NULL)) {
            locked = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
            LocalFree(readOnly);
        }
        RegCloseKey(key);
    }
    ~ReadOnlyLayersKey()
    {
        HKEY key;
        // Without locked nothing was changed, so there is nothing to put back.
        if (!locked || RegOpenKeyExA(HKEY_CURRENT_USER, layersKey, 0, WRITE_DAC, &key) != ERROR_SUCCESS)
            return;
        EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &saved[0]), ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

// A change that fails says what failed and ends with a non-zero status; nothing is changed.
TEST_F(Pinballcat, CompatSaysWhenTheSettingsCannotBeChanged)
{
    SavedLayers saved{harbourExe};
    // Clearing a value made only of pinballcat's layers deletes it; clearing with RUNASADMIN in it
    // or setting a layer rewrites it; remove deletes it; the message says which step failed.
    const std::string cannot = "the compatibility settings of " + harbourExe + ": ";
    struct Case {
        const char *before;
        const char *arguments;
        std::string message;
    } cases[] = {
        {"~ 256COLOR", "compat \"Harbour Table\" --clear", "could not delete " + cannot},
        {"~ 256COLOR RUNASADMIN", "compat \"Harbour Table\" --clear", "could not write " + cannot},
        {"~ 256COLOR", "compat \"Harbour Table\" 640X480", "could not write " + cannot},
        {"~ 256COLOR", "remove \"Harbour Table\"", "could not delete " + cannot},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.arguments);
        // Written in each case so every case starts with the table in place.
        addTable(0, "Harbour", harbourExe);
        setLayers(harbourExe, c.before);
        ConsoleRun run;
        {
            // The scope gives the key its permissions back before the checks, and also when the
            // assertion inside ends the test.
            ReadOnlyLayersKey readOnly;
            ASSERT_TRUE(readOnly.locked);
            run = cat(c.arguments);
        }
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // No "cleared" line may be printed for a change that did not happen.
        EXPECT_EQ(run.output.find("cleared"), std::string::npos) << run.output;
        std::string value;
        ASSERT_TRUE(getLayers(harbourExe, &value));
        // The key can still be read, and the value is as before.
        EXPECT_EQ(value, c.before);
    }
}

// Windows finds the settings by the program's full path: check says when the table starts from
// another drive than they name, and drive moves them with the table.
TEST_F(Pinballcat, DriveMovesTheCompatibilitySettingsWithTheTable)
{
    const std::string onE = "E:\\SPACE\\space.exe", onF = "F:\\SPACE\\space.exe",
                      onG = "G:\\SPACE\\space.exe";
    // All three paths' real settings are saved and restored.
    SavedLayers saved{onE, onF, onG};
    emptyDisc('E');
    emptyDisc('F');
    ASSERT_TRUE(putTableProgramOnDisc("SPACE\\space.exe", 'F'));
    addTable(0, "Space", onE);
    setRegString("Space", "Table CD", secondDiscLabel);
    // The settings name the E: path, but the disc with the program is in F:.
    setLayers(onE, "~ 256COLOR FUTURELAYER");

    std::string output = cat("check").output;
    EXPECT_EQ(output.substr(0, output.find('\n') + 1),
              "ok    Table0 Space Table: executable found on the disc in drive F:\\, which the shell "
              "starts it from: F:\\SPACE\\space.exe; its compatibility settings (256COLOR FUTURELAYER) "
              "are for E:\\SPACE\\space.exe, so Windows does not apply them to F:\\SPACE\\space.exe: "
              "pinballcat drive \"Space Table\" F moves the table and its settings; no picture set, "
              "shows the on-CD placeholder\n");

    // drive F writes the settings under the F: path and deletes them under the E: path.
    EXPECT_EQ(done("drive \"Space Table\" F"), "moved Space Table to drive F: F:\\SPACE\\space.exe\n"
                                               "    compatibility settings 256COLOR FUTURELAYER\n");
    std::string value;
    EXPECT_FALSE(getLayers(onE, &value));
    ASSERT_TRUE(getLayers(onF, &value));
    EXPECT_EQ(value, "~ 256COLOR FUTURELAYER");
    output = cat("check").output;
    // Once the settings name the path the table starts from, check has nothing to say about them.
    EXPECT_EQ(output.find("compatibility"), std::string::npos) << output;
    // A move to the drive the table is already on prints no settings line.
    EXPECT_EQ(done("drive \"Space Table\" f"), "moved Space Table to drive F: F:\\SPACE\\space.exe\n");
    ASSERT_TRUE(getLayers(onF, &value)) << "a move to the same drive keeps them";
    EXPECT_EQ(value, "~ 256COLOR FUTURELAYER");

    // Settings that the new path has already stay, and win over a rival; the old path keeps its
    // settings while another table still starts it.
    addTable(1, "Twin", onF);
    // The G: path has 16BITCOLOR already, which wins over the moving 256COLOR; FUTURELAYER goes
    // along, and the F: value stays because Twin still starts that path.
    setLayers(onG, "~ 16BITCOLOR");
    EXPECT_EQ(done("drive \"Space Table\" G"), "moved Space Table to drive G: G:\\SPACE\\space.exe\n"
                                               "    compatibility settings 16BITCOLOR FUTURELAYER\n");
    ASSERT_TRUE(getLayers(onG, &value));
    EXPECT_EQ(value, "~ 16BITCOLOR FUTURELAYER");
    ASSERT_TRUE(getLayers(onF, &value));
    EXPECT_EQ(value, "~ 256COLOR FUTURELAYER");
    // Leaves F: empty again for the tests that follow.
    emptyDisc('F');
}

// An empty removable drive must not hold a command with the system's own box: the tool takes
// critical errors itself, as the shell does, before any command looks at a drive.
TEST(PinballcatRun, TakesCriticalErrorsItself)
{
    // SetErrorMode gives back the mode it replaces; starting from 0 means any flag seen afterwards
    // was set by runPinballcat.
    UINT previous = SetErrorMode(0);
    char program[] = "pinballcat", command[] = "help";
    // An argument vector as main receives it, ending in a null, with argc 2 passed below.
    char *argv[] = {program, command, nullptr};
    EXPECT_EQ(runPinballcat(2, argv), 0);
    // Puts the mode from before the test back and reads what the run left.
    UINT mode = SetErrorMode(previous);
    EXPECT_NE(mode & SEM_FAILCRITICALERRORS, 0u);
}

// Each kind of header, and what each Windows makes of it.
TEST(ProgramHeader, SaysWhichWindowsCanStartTheProgram)
{
    // programRuns takes a file path and a host's processor architecture, and fills why when that
    // host cannot start the file.
    const WORD x64 = PROCESSOR_ARCHITECTURE_AMD64, x86 = PROCESSOR_ARCHITECTURE_INTEL,
               arm64 = PROCESSOR_ARCHITECTURE_ARM64;
    const std::string dos = "is a DOS program, which 64-bit Windows cannot start; play it in a DOS "
                            "emulator, or on a 32-bit Windows in a virtual machine";
    const std::string win16 = "is a 16-bit Windows program, which 64-bit Windows cannot start; play "
                              "it on a 32-bit Windows, in a virtual machine if need be";
    const std::string none = "is no program: it has no program header";
    const std::string dll = "is a DLL, not a program: the table needs the program (.exe) that loads it";
    // For processors that none of the hosts below runs under any width.
    auto foreign = [](const std::string &processor, const std::string &host) {
        return "is a program for the " + processor + " processor, which this " + host +
               " Windows cannot start; it needs a Windows built for that processor";
    };
    // For a 64-bit program on a host lacking that 64-bit processor.
    auto wide = [](const std::string &processor, const std::string &host) {
        return "is a 64-bit program for " + processor + ", which this " + host +
               " Windows cannot start; it needs a 64-bit Windows on that processor";
    };
    const std::string onX64 = "64-bit x64", onX86 = "32-bit x86", onArm64 = "64-bit ARM64";
    // From the rows: x64 fails only on x86; ARM (Thumb-2) runs only on ARM64; NE, LE, DOS and .com
    // files start only on x86; a DLL fails everywhere; a new-header offset of 0x10000, past the
    // end of the file, is read as plain DOS; the .bat passes everywhere while text named
    // readme.exe is no program.
    struct Case {
        const char *what;
        const char *name;
        Bytes contents;
        std::string onX64, onX86, onArm64;  // "" where that Windows starts it
    } cases[] = {
        {"32-bit x86", "x86.exe", peProgram(IMAGE_FILE_MACHINE_I386), "", "", ""},
        {"x64", "x64.exe", peProgram(IMAGE_FILE_MACHINE_AMD64), "", wide("x64", onX86), ""},
        {"ARM64", "arm64.exe", peProgram(IMAGE_FILE_MACHINE_ARM64), wide("ARM64", onX64),
         wide("ARM64", onX86), ""},
        {"Alpha", "alpha.exe", peProgram(IMAGE_FILE_MACHINE_ALPHA), foreign("Alpha", onX64),
         foreign("Alpha", onX86), foreign("Alpha", onArm64)},
        {"MIPS", "mips.exe", peProgram(IMAGE_FILE_MACHINE_R4000), foreign("MIPS R4000", onX64),
         foreign("MIPS R4000", onX86), foreign("MIPS R4000", onArm64)},
        {"Itanium", "ia64.exe", peProgram(IMAGE_FILE_MACHINE_IA64), foreign("Itanium (IA-64)", onX64),
         foreign("Itanium (IA-64)", onX86), foreign("Itanium (IA-64)", onArm64)},
        {"ARM Thumb-2", "armnt.exe", peProgram(IMAGE_FILE_MACHINE_ARMNT), foreign("ARM (Thumb-2)", onX64),
         foreign("ARM (Thumb-2)", onX86), ""},
        {"an unknown processor", "odd.exe", peProgram(0x7777), foreign("0x7777", onX64),
         foreign("0x7777", onX86), foreign("0x7777", onArm64)},
        {"a DLL", "table.dll",
         peProgram(IMAGE_FILE_MACHINE_I386, IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_DLL), dll, dll, dll},
        {"16-bit Windows", "win16.exe", newHeaderProgram("NE"), win16, "", win16},
        {"DOS extender", "dos4gw.exe", newHeaderProgram("LE"), dos, "", dos},
        {"DOS", "dos.exe", concat({dosHeader(0), patternBytes(200, 3)}), dos, "", dos},
        {"DOS, new header past the end", "dosfar.exe", concat({dosHeader(0x10000), patternBytes(200, 3)}),
         dos, "", dos},
        {"DOS .com", "game.com", patternBytes(300, 9), dos, "", dos},
        {"a text", "readme.exe", Bytes({'R', 'e', 'a', 'd', ' ', 'm', 'e', '\r', '\n'}), none, none, none},
        {"one byte", "m.exe", Bytes({'M'}), none, none, none},
        {"empty", "empty.exe", Bytes(), none, none, none},
        {"a batch file", "start.bat", Bytes({'@', 'e', 'c', 'h', 'o', '\r', '\n'}), "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NamedFile file(c.name, c.contents);
        // Each file is judged for all three hosts.
        for (auto host : {std::make_pair(x64, c.onX64), std::make_pair(x86, c.onX86),
                          std::make_pair(arm64, c.onArm64)}) {
            SCOPED_TRACE(host.first);
            std::string why;
            // True exactly when no reason is expected.
            EXPECT_EQ(programRuns(file.path.c_str(), host.first, &why), host.second.empty());
            EXPECT_EQ(why, host.second);
        }
    }
    // A file that cannot be read is left to the start, which says why.
    std::string why;
    // A missing file is passed on with no reason, leaving the start to report it.
    EXPECT_TRUE(programRuns("C:\\nowhere\\gone.exe", x64, &why));
    EXPECT_EQ(why, "");
    // A 32-bit process on 64-bit Windows still names the 64-bit host.
    EXPECT_EQ(hostArchitecture() != x86, !testHost().runs16Bit);
}

// What fails follows from the Windows that runs the check: 16-bit and DOS programs start on a
// 32-bit Windows only.
TEST_F(Pinballcat, CheckFailsATableThatThisWindowsCannotStart)
{
    // The host the check runs on decides whether the 16-bit and DOS tables pass.
    const TestHost host = testHost();
    std::string exe = copyTableProgram("checked.exe");
    NamedFile win16("win16.exe", newHeaderProgram("NE"));
    NamedFile dos("dos.exe", concat({dosHeader(0), patternBytes(200, 3)}));
    NamedFile alpha("alpha.exe", peProgram(IMAGE_FILE_MACHINE_ALPHA));
    // 300 bytes of text, with no program header.
    NamedFile text("readme.exe", Bytes(300, 'x'));
    addTable(0, "Good", exe);
    addTable(1, "Win16", win16.path);
    addTable(2, "Dos", dos.path);
    addTable(3, "Alpha", alpha.path);
    addTable(4, "Text", text.path);
    ConsoleRun run = cat("check");
    // Alpha and Text fail on every host, so the status is always 1.
    EXPECT_EQ(run.status, 1u);
    const std::string noPicture = "; no picture set, shows the no-picture placeholder\n";
    // An ok line on a host that runs 16-bit programs, a FAIL line with the reason on any other.
    const std::string win16Line =
        host.runs16Bit ? "ok    Table1 Win16 Table: executable found"
                       : "FAIL  Table1 Win16 Table: executable " + win16.path +
                             " is a 16-bit Windows program, which 64-bit Windows cannot start; play "
                             "it on a 32-bit Windows, in a virtual machine if need be";
    const std::string dosLine =
        host.runs16Bit ? "ok    Table2 Dos Table: executable found"
                       : "FAIL  Table2 Dos Table: executable " + dos.path +
                             " is a DOS program, which 64-bit Windows cannot start; play it in a DOS "
                             "emulator, or on a 32-bit Windows in a virtual machine";
    EXPECT_EQ(run.output,
              "ok    Table0 Good Table: executable found" + noPicture + win16Line + noPicture +
                  dosLine + noPicture + "FAIL  Table3 Alpha Table: executable " + alpha.path +
                  " is a program for the Alpha processor, which this " + host.name +
                  " Windows cannot start; it needs a Windows built for that processor" + noPicture +
                  "FAIL  Table4 Text Table: executable " + text.path +
                  " is no program: it has no program header" + noPicture +
                  "ok    Last Table Played: none recorded yet: restart shows the shell instead\n");
}

}
