// The general commands, family by family, on real files, INI files and the
// registry store in the test's own root.
#include "script_fixture.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c17_registry.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace tavro::setup::test {
namespace {

using tavro::test::readFile;
using tavro::test::writeFile;

// A script line with the root's path put in for every '~'.
std::string in(const std::string &root, std::string text)
{
    // Each search resumes just past the inserted root, so a '~' inside the root path itself is
    // never replaced again; with root "/r", "~/a" and "~/b" become "/r/a" and "/r/b".
    for (size_t at = text.find('~'); at != std::string::npos; at = text.find('~', at + root.size()))
        text.replace(at, 1, root);
    return text;
}

// ---- Texts and numbers ---------------------------------------------------

TEST_F(ScriptTest, TextCommands)
{
    // The integer result of each Str* command is the new length of its text: Str_00 grows from
    // "abc" (3) by "def" to 6, by 'A' (65) to 7 and by CR LF to 9. StrCopy takes the first 2
    // characters of "abcdef". Str_10 is built from a tab, "a" and a line feed, and after NoCrLf
    // the tab and the line feed each end up as a space.
    run("SetString(Str_00,\"abc\")\r\n"
        "StrLen(Int_00,Str_00)\r\n"
        "StrCopy(Int_01,Str_01,\"abcdef\",2)\r\n"
        "StrAdd(Int_02,Str_00,\"def\")\r\n"
        "StrAddChar(Int_03,Str_00,65)\r\n"
        "StrAddCrLf(Int_04,Str_00)\r\n"
        "StrAdd(Int_05,Str_02,\"xyz\",-1,1)\r\n"
        "StrAddNum(Int_06,Str_02,-5,4)\r\n"
        "StrCompare(Int_07,\"ABCx\",\"abcy\",3,0)\r\n"
        "StrCompareValue(Int_08,\"a\",\"b\")\r\n"
        "SetString(Str_03,\"/opt/TAVRO/app/\")\r\n"
        "GetUpPath(Str_04,Str_03)\r\n"
        "GetLastFolder(Str_05,Str_03)\r\n"
        "GetUpPath(Str_06,\"\")\r\n"
        "SetString(Str_07,\"/opt/x\")\r\n"
        "StrFolderCorrection(Str_07)\r\n"
        "SetString(Str_08,\"/a b/c\")\r\n"
        "StrPathAutoSemicolons(Str_08)\r\n"
        "SetString(Str_09,\"xx  yy  \")\r\n"
        "NoRedundantChars(Str_09,32)\r\n"
        "StrAddChar(Int_09,Str_10,9)\r\nStrAdd(Int_09,Str_10,\"a\")\r\nStrAddChar(Int_09,Str_10,10)\r\nNoCrLf(Str_10)");
    EXPECT_EQ(i("Int_00"), 3);
    EXPECT_EQ(i("Int_01"), 2);
    EXPECT_EQ(s("Str_01"), "ab");
    EXPECT_EQ(i("Int_02"), 6);
    EXPECT_EQ(i("Int_03"), 7);
    EXPECT_EQ(i("Int_04"), 9);
    EXPECT_EQ(s("Str_00"), "abcdefA\r\n");
    // StrAdd creates Str_02 as "xyz"; StrAddNum with -5 and 4 then leaves "xyz-", four characters
    // in all.
    EXPECT_EQ(s("Str_02"), "xyz-");
    // StrCompare of "ABCx" and "abcy" over 3 characters with mode 0 gives 1, and StrCompareValue
    // of "a" against "b" gives -1.
    EXPECT_EQ(i("Int_07"), 1);
    EXPECT_EQ(i("Int_08"), -1);
    // GetUpPath drops the last folder but keeps the trailing slash, and GetLastFolder returns that
    // folder's bare name; an empty path gives "::".
    EXPECT_EQ(s("Str_04"), "/opt/TAVRO/");
    EXPECT_EQ(s("Str_05"), "app");
    EXPECT_EQ(s("Str_06"), "::");
    EXPECT_EQ(s("Str_07"), "/opt/x/");
    EXPECT_EQ(s("Str_08"), "\"/a b/c\"");
    // NoRedundantChars with 32 folds each run of spaces into one and drops the trailing one.
    EXPECT_EQ(s("Str_09"), "xx yy");
    EXPECT_EQ(s("Str_10"), " a ");
}

// Each default form is two characters longer than the form with argument 0, and the long date
// without its first two characters equals the short one; the long date read as a number must equal
// C00_CurrentDate().
TEST_F(ScriptTest, DatesAndTimes)
{
    run("StrAddDate(Int_00,Str_00)\r\nStrAddDate(Int_01,Str_01,0)\r\nStrAddTime(Int_02,Str_02)\r\nStrAddTime(Int_03,Str_03,0)");
    EXPECT_EQ(i("Int_00"), 8);
    EXPECT_EQ(i("Int_01"), 6);
    EXPECT_EQ(i("Int_02"), 6);
    EXPECT_EQ(i("Int_03"), 4);
    EXPECT_EQ(s("Str_00").substr(2), s("Str_01"));
    EXPECT_EQ(std::stoi(s("Str_00")), C00_CurrentDate());
}

TEST_F(ScriptTest, ShowCommandsGoToTheHost)
{
    // Five of these statements reach the host as message boxes, in order; ButtonPanel is recorded
    // apart as a panel request.
    run("SetString(Str_00,\"v\")\r\nSetInt(Int_00,-1)\r\nShowMessage(\"n=\",Int_00)\r\nShowMessage(\"plain\")\r\n"
        "ShowStrVariable(Str_00)\r\nShowIntVariable(Int_00)\r\nShowVariables()\r\n"
        "ButtonPanel(Int_01,\"T\",\"M\",\"\",\"No\")");
    ASSERT_EQ(host.messages.size(), 5u);
    EXPECT_EQ(host.messages[0], "n=-1");
    EXPECT_EQ(host.messages[1], "plain");
    EXPECT_EQ(host.messages[2], "Str_00 = v = v");
    EXPECT_EQ(host.messages[3], "Int_00 = -1");
    // ShowVariables lists the string table first, starting with Str_RET at index 0000, and shows
    // each integer with its hex form: -1 is FFFFFFFF, and Int_00 sits at index 0001.
    EXPECT_NE(host.messages[4].find("0001 Int_00 = -1   [FFFFFFFF]\r\n"), std::string::npos);
    EXPECT_EQ(host.messages[4].rfind("String Variables\r\n================\r\n0000 Str_RET = \r\n", 0), 0u);
    ASSERT_EQ(host.panels.size(), 1u);
    // The empty first caption comes out as "OK", "No" stays second, the unused captions stay null,
    // and kind and width keep their defaults of 3 and 355; the returned button value 4 is stored
    // in Int_01.
    EXPECT_STREQ(host.panels[0].captions[0], "OK");
    EXPECT_STREQ(host.panels[0].captions[1], "No");
    EXPECT_EQ(host.panels[0].captions[2], nullptr);
    EXPECT_EQ(host.panels[0].kind, 3);
    EXPECT_EQ(host.panels[0].width, 355);
    EXPECT_EQ(i("Int_01"), 4);
}

TEST_F(ScriptTest, WindowCommandsGoToTheHost)
{
    host.chosen = "/tmp/picked.txt";
    // The recorded controls read as code × 1000 + extra: Minimize(1) is 100 (minimise),
    // Minimize(0) is 110 (restore), OverHorizon(1) is 101 (out of sight), and SelfControl(7,3)
    // passes code 7 with extra 3.
    run("Minimize(1)\r\nMinimize(0)\r\nOverHorizon(1)\r\nSelfControl(7,3)\r\nProcessMessages()\r\n"
        "SelectFileDialog(Str_00,\"/opt/\",\"Title\",\"*.txt\")");
    EXPECT_EQ(host.controls, (std::vector<int32_t>{100000, 110000, 101000, 7003}));
    EXPECT_EQ(host.processed, 1);
    EXPECT_EQ(s("Str_00"), "/tmp/picked.txt");
    EXPECT_EQ(host.dialogTitle, "Title");
    host.chosen.clear();
    // With no chosen file the host reports a cancel, which empties the variable; the "*3" folder
    // still reaches the dialog as a non-empty folder.
    run("SetString(Str_00,\"old\")\r\nSelectFileDialog(Str_00,\"*3\",\"\",\"\")");
    EXPECT_EQ(s("Str_00"), "");  // cancelled
    EXPECT_FALSE(host.dialogFolder.empty());
    // Without a window selectFile returns -1, and the command leaves "old" untouched.
    host.window = false;
    run("SetString(Str_00,\"old\")\r\nSelectFileDialog(Str_00,\"/\",\"\",\"\")");
    EXPECT_EQ(s("Str_00"), "old");  // no window: nothing
}

// ---- Files and folders ---------------------------------------------------

TEST_F(ScriptTest, FileCommands)
{
    const std::string r = root.path();
    writeFile(r + "/src/a.txt", "alpha");
    writeFile(r + "/src/b.txt", "beta");
    writeFile(r + "/src/c.dat", "gamma");
    // FileCopy and FileMove report 2 when done, and MultiFileCopy over the two *.txt sources also
    // gives 2. Int_00 is reused by CreateFolders and MultiFileMove and is never checked; the
    // nested folders show only through IsFolder and FolderIsEmpty.
    run(in(r, "CreateFolders(Int_00,\"~/dst/deep/er\")\r\n"
              "FileCopy(Int_01,\"~/src/a.txt\",\"~/dst/a.txt\")\r\n"
              "FileCopy[nw](Int_02,\"~/src/b.txt\",\"~/dst/a.txt\")\r\n"
              "FileCopy[nw](Int_03,\"~/src/b.txt\",\"~/dst/a.txt\",1)\r\n"
              "MultiFileCopy(Int_04,\"~/src/*.txt\",\"~/dst/deep/\")\r\n"
              "FileMove(Int_05,\"~/src/c.dat\",\"~/dst/c.dat\")\r\n"
              "IsFile(Int_06,\"~/dst/c.dat\")\r\n"
              "IsFolder(Int_07,\"~/dst/deep/er\")\r\n"
              "FolderIsEmpty(Int_08,\"~/dst/deep/er\")\r\n"
              "GetFileNameFromMask(Str_00,\"~/dst/deep/*.txt\",1)\r\n"
              "RenameFile(Int_09,\"~/dst/c.dat\",\"d.dat\")\r\n"
              "SaveString(Int_10,\"~/dst/s.txt\",\"one\")\r\n"
              "SaveString(Int_10,\"~/dst/s.txt\",\"two\",1)\r\n"
              "LoadString(Int_RET,\"~/dst/s.txt\",Str_01,4)\r\n"
              "MultiFileMove[nw|arw](Int_00,\"~/src/*.txt\",\"~/dst/deep/er/\")\r\n"
              "GetLastFolder(Str_02,\"~/dst/deep/\")"));
    EXPECT_EQ(i("Int_01"), 2);
    EXPECT_EQ(i("Int_02"), 0);  // "[nw]" onto an existing file, no mode
    EXPECT_EQ(i("Int_03"), 2);  // mode 1: the version rule decides, "[nw]" is ignored
    EXPECT_EQ(readFile(r + "/dst/a.txt"), "beta");
    EXPECT_EQ(i("Int_04"), 2);
    EXPECT_EQ(i("Int_05"), 2);
    EXPECT_FALSE(fs::exists(r + "/src/c.dat"));
    EXPECT_EQ(i("Int_06"), 1);
    EXPECT_EQ(i("Int_07"), 1);
    EXPECT_EQ(i("Int_08"), 1);
    // GetFileNameFromMask with index 1 picks b.txt of the two copies a.txt and b.txt in
    // ~/dst/deep/, returned with its full path.
    EXPECT_EQ(s("Str_00"), r + "/dst/deep/b.txt");
    // RenameFile takes a bare new name and keeps the file in its folder, so c.dat becomes
    // ~/dst/d.dat.
    EXPECT_EQ(i("Int_09"), 1);
    EXPECT_TRUE(fs::exists(r + "/dst/d.dat"));
    // SaveString with a trailing 1 appends instead of replacing, and LoadString with 4 reads only
    // "onet" and returns that length.
    EXPECT_EQ(readFile(r + "/dst/s.txt"), "onetwo");
    EXPECT_EQ(i("Int_RET"), 4);
    EXPECT_EQ(s("Str_01"), "onet");
    // MultiFileMove moves the two *.txt files still left in ~/src, after they were copied, into
    // ~/dst/deep/er/.
    EXPECT_TRUE(fs::exists(r + "/dst/deep/er/a.txt"));
    EXPECT_EQ(s("Str_02"), "deep");
}

TEST_F(ScriptTest, LoadStringReadsAtMostTheCapacity)
{
    // The file holds 3000 characters and the statement asks for 5000, yet the bound buffer of
    // capacity 260 receives exactly 260 characters with its terminator at small[260]; small[261]
    // and the bytes after it are guard bytes that must keep '#'.
    const std::string r = root.path();
    writeFile(r + "/big.txt", std::string(3000, 'x'));
    ASSERT_TRUE(open(in(r, "LoadString(Int_00,\"~/big.txt\",Small,5000)")));
    char small[261 + 8];
    std::memset(small, '#', sizeof small);
    ASSERT_GE(script.defineStr("Small", small, 260, ""), 0);
    script.run();
    EXPECT_EQ(i("Int_00"), 260);
    EXPECT_EQ(std::strlen(small), 260u);
    EXPECT_EQ(small[261], '#');
}

// Every command that writes a text result stays within the capacity of a
// variable bound to a host buffer, followed here by guard bytes.
TEST_F(ScriptTest, TextResultsStayWithinTheCapacity)
{
    // Each statement runs alone in a fresh open against a 5-character host buffer starting as
    // "ab", followed by its terminator byte and 8 guard bytes. The text must stay at most 5
    // characters and bytes 6 to 13 must still be '#'. Every source is longer than 5, for example
    // the 10-digit literals, -2147483648 (11 characters) and the 28-character name the host hands
    // to SelectFileDialog.
    const std::string r = root.path();
    writeFile(r + "/long.txt", std::string(100, 'x'));
    const char *statements[] = {
        "SetString(Small,\"0123456789\")", "StrCopy(Int_00,Small,\"0123456789\",8)",
        "StrAdd(Int_00,Small,\"0123456789\")", "StrAddNum(Int_00,Small,-2147483648)",
        "StrAddDate(Int_00,Small)", "StrAddTime(Int_00,Small)", "StrAddCrLf(Int_00,Small)",
        "GetUpPath(Small,\"/opt/TAVRO/program/\")", "GetLastFolder(Small,\"/opt/TAVRO/program/\")",
        "GetFileVersion(Small,\"~/long.txt\")", "IniReadStr(Small,\"~/none.ini\",\"a\",\"b\",\"0123456789\")",
        "GetRegistryItemStr(Small,\"HKEY_CURRENT_USER\\x\",\"y\",\"0123456789\")", "GetSpecialFold(Small,2)",
        "TestDiskSpace(Small,\"~\")", "LoadString(Int_00,\"~/long.txt\",Small)", "SetString(Small,\"a b c d e\")",
        "StrPathAutoSemicolons(Small)", "StrFolderCorrection(Small)", "SelectFileDialog(Small,\"/\",\"\",\"\")",
        "GetFileNameFromMask(Small,\"~/*.txt\",0)", "RegisterReadStr(Small,2129920,\"x\",\"0123456789\")"};
    host.chosen = "/a/long/chosen/file/name.txt";
    for (const char *statement : statements) {
        char small[5 + 1 + 8];
        std::memset(small, '#', sizeof small);
        ASSERT_TRUE(open(in(r, statement)));
        ASSERT_GE(script.defineStr("Small", small, 5, "ab"), 0);
        runOpen();
        EXPECT_LE(std::strlen(small), 5u) << statement;
        for (size_t at = 6; at < sizeof small; ++at)
            EXPECT_EQ(small[at], '#') << statement;
    }
}

TEST_F(ScriptTest, DeleteCommands)
{
    // DeleteFiles removes only the *.txt file of t1, which leaves b.log for SetFileReadOnly;
    // DeleteSubFilesFolders removes the subfolder "sub" of t2 but keeps d.txt; DeleteTree removes
    // t3 itself, not just its contents.
    const std::string r = root.path();
    writeFile(r + "/t1/a.txt", "a");
    writeFile(r + "/t1/b.log", "b");
    writeFile(r + "/t2/sub/c.txt", "c");
    writeFile(r + "/t2/d.txt", "d");
    writeFile(r + "/t3/sub/e.txt", "e");
    writeFile(r + "/t3/f.txt", "f");
    run(in(r, "DeleteFiles(Int_00,\"~/t1/*.txt\")\r\n"
              "DeleteSubFilesFolders(Int_01,\"~/t2/\",\"sub\")\r\n"
              "DeleteTree(Int_02,\"~/t3/\")\r\n"
              "SetFileReadOnly(Int_03,\"~/t1/b.log\",1)\r\n"
              "IsFile(Int_04,\"~/t1/a.txt\")"));
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_FALSE(fs::exists(r + "/t1/a.txt"));
    EXPECT_EQ(i("Int_01"), 1);
    EXPECT_FALSE(fs::exists(r + "/t2/sub"));
    EXPECT_TRUE(fs::exists(r + "/t2/d.txt"));
    EXPECT_EQ(i("Int_02"), 1);
    EXPECT_FALSE(fs::exists(r + "/t3"));
    EXPECT_EQ(i("Int_03"), 1);
    struct stat info {};
    ASSERT_EQ(stat((r + "/t1/b.log").c_str(), &info), 0);
    // Read-only here means every write bit, for owner, group and others (0222), is cleared.
    EXPECT_EQ(info.st_mode & 0222, 0u);
    EXPECT_EQ(i("Int_04"), 0);
}

TEST_F(ScriptTest, CreateShortcutWritesADesktopEntry)
{
    const std::string r = root.path();
    // The shortcut becomes "<folder><name>.desktop"; the description lands in Comment=, and the
    // program and its argument are each quoted in Exec=.
    run(in(r, "CreateShortcut(\"/opt/TAVRO/app/app\",\"~/menu/TAVRO/\",\"App\",\"/opt/TAVRO/app/\",\"The app\",\"/x\",\"\")"));
    std::string entry = readFile(r + "/menu/TAVRO/App.desktop");
    EXPECT_NE(entry.find("Comment=The app"), std::string::npos);
    EXPECT_NE(entry.find("Exec=\"/opt/TAVRO/app/app\" \"/x\""), std::string::npos);
}

// ---- INI files and the registry -----------------------------------------

TEST_F(ScriptTest, IniCommands)
{
    const std::string r = root.path();
    writeFile(r + "/tpl.ini", "[A]\r\nk=template\r\nnew=1\r\n");
    // IniWriteStr and IniWriteInt also copy the written value into their result variable, and a
    // missing key or missing file gives the default. Merging tpl.ini into cfg.ini keeps the
    // existing "k=value" over the template's "k=template" and adds "new=1"; merging into a file
    // that does not exist yet yields a byte-for-byte copy of the template.
    run(in(r, "IniWriteStr(Str_00,\"~/cfg.ini\",\"A\",\"k\",\"value\")\r\n"
              "IniWriteInt(Int_00,\"~/cfg.ini\",\"A\",\"n\",42)\r\n"
              "IniReadStr(Str_01,\"~/cfg.ini\",\"A\",\"k\",\"dflt\")\r\n"
              "IniReadStr(Str_02,\"~/cfg.ini\",\"A\",\"missing\",\"dflt\")\r\n"
              "IniReadInt(Int_01,\"~/cfg.ini\",\"A\",\"n\",-1)\r\n"
              "IniReadInt(Int_02,\"~/none.ini\",\"A\",\"n\",-1)\r\n"
              "IniMerge(Int_03,\"~/tpl.ini\",\"~/cfg.ini\")\r\n"
              "IniMerge(Int_04,\"~/tpl.ini\",\"~/copy.ini\")"));
    EXPECT_EQ(s("Str_00"), "value");
    EXPECT_EQ(i("Int_00"), 42);
    EXPECT_EQ(s("Str_01"), "value");
    EXPECT_EQ(s("Str_02"), "dflt");
    EXPECT_EQ(i("Int_01"), 42);
    EXPECT_EQ(i("Int_02"), -1);
    EXPECT_EQ(i("Int_03"), 1);
    std::string merged = readFile(r + "/cfg.ini");
    EXPECT_NE(merged.find("k=value"), std::string::npos);
    EXPECT_NE(merged.find("new=1"), std::string::npos);
    EXPECT_EQ(i("Int_04"), 1);
    EXPECT_EQ(readFile(r + "/copy.ini"), readFile(r + "/tpl.ini"));
}

TEST_F(ScriptTest, RegistryCommands)
{
    // Root names match regardless of case: Count is written under "hkey_local_machine" and read
    // back as 12 under "HKEY_LOCAL_MACHINE". With the unknown root NOROOT, reads return the
    // default and writes return 0.
    run("SetRegistryItemStr(Int_00,\"HKEY_CURRENT_USER\\Software\\Test\",\"Name\",\"text\")\r\n"
        "SetRegistryItemDWord(Int_01,\"hkey_local_machine\\SOFTWARE\\Test\",\"Count\",12)\r\n"
        "SetRegistryItemDWord(Int_RET,\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub1\",\"x\",1)\r\n"
        "SetRegistryItemDWord(Int_RET,\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub2\",\"x\",1)\r\n"
        "GetRegistryItemStr(Str_00,\"HKEY_CURRENT_USER\\Software\\Test\",\"Name\",\"d\")\r\n"
        "GetRegistryItemStr(Str_01,\"HKEY_CURRENT_USER\\Software\\Test\",\"None\",\"d\")\r\n"
        "GetRegistryItemStr(Str_02,\"NOROOT\\Software\\Test\",\"Name\",\"d\")\r\n"
        "GetRegistryItemDWord(Int_02,\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\",\"Count\")\r\n"
        "SetRegistryItemStr(Int_03,\"NOROOT\\x\",\"a\",\"b\")\r\n"
        "GetRegistryItemNameFromMask(Int_04,Str_03,\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\",\"Sub*\",0,1)\r\n"
        "GetRegistryItemNameFromMask(Int_05,Str_04,\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\",\"Sub*\",0,-1)");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(i("Int_01"), 1);
    EXPECT_EQ(s("Str_00"), "text");
    EXPECT_EQ(s("Str_01"), "d");
    EXPECT_EQ(s("Str_02"), "d");
    EXPECT_EQ(i("Int_02"), 12);
    EXPECT_EQ(i("Int_03"), 0);
    // The mask Sub* matches Sub1 and Sub2, so both lookups report 2; index 1 names Sub2, while
    // index -1 leaves the name empty.
    EXPECT_EQ(i("Int_04"), 2);
    EXPECT_EQ(s("Str_03"), "Sub2");
    EXPECT_EQ(i("Int_05"), 2);
    EXPECT_EQ(s("Str_04"), "");
    char value[64] = {};
    // Reading through C17 directly shows that the script commands and the library share one
    // registry store.
    EXPECT_NE(C17_GetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, "Software\\Test", "Name", value, sizeof value), nullptr);
    EXPECT_STREQ(value, "text");
}

TEST_F(ScriptTest, ApplicationRegistration)
{
    // Because RegisterApplication's result does not show success, the checks read the stored
    // values instead: installed is 2 and dbpath holds the last argument. RegisterWriteStr puts its
    // last argument "echo" in Str_01 and stores "value" under "extra", which RegisterReadStr reads
    // back. SetRegisterEntries gives 1 with four arguments and 0 without the fourth.
    run("RegisterApplication(Int_00,\"TAVRO\",\"Demo App\",\"demo\",\"1.2\",\"/opt/TAVRO/demo/demo\",\"/var/db\")\r\n"
        "RegisterReadStr(Str_00,2129922,\"\",\"none\")\r\n"
        "RegisterReadInt(Int_01,2097153,\"\",-1)\r\n"
        "RegisterWriteStr(Str_01,2129920,\"extra\",\"value\",\"echo\")\r\n"
        "RegisterReadStr(Str_02,2129920,\"extra\",\"none\")\r\n"
        "RegisterApplication(Int_02,\"TAVRO\",\"\",\"demo\")\r\n"
        "SetRegisterEntries(Int_03,\"TAVRO\",\"Demo\",\"demo\")\r\n"
        "SetRegisterEntries(Int_04,\"TAVRO\",\"Demo\")");
    EXPECT_EQ(i("Int_00"), 0);  // C17_RegisterApplication2 returns 0
    EXPECT_EQ(C17_GetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO\\demo", "installed", nullptr), 2u);
    char value[300] = {};
    C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO\\demo", "dbpath", value, sizeof value);
    EXPECT_STREQ(value, "/var/db");
    EXPECT_EQ(s("Str_00"), "/opt/TAVRO/demo/");
    EXPECT_EQ(i("Int_01"), 2);
    EXPECT_EQ(s("Str_01"), "echo");
    EXPECT_EQ(s("Str_02"), "value");
    EXPECT_EQ(i("Int_03"), 1);
    EXPECT_EQ(i("Int_04"), 0);
    run("UnregisterApplication(Int_00,\"TAVRO\",\"Demo App\",\"demo\")");
    // After UnregisterApplication, the mask "*" finds no names left under SOFTWARE\TAVRO\demo.
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO\\demo", "*", 1, nullptr, 0, -1),
              0);
}

TEST_F(ScriptTest, InstallScriptFiles)
{
    run("InstallScriptSave(Int_00,\"TavroTest\",\"ih$\",\"content\")\r\n"
        "InstallScriptFilename(Str_00,\"TavroTest\",\"\")");
    // InstallScriptSave reports 7, the length of "content". InstallScriptFilename, even with an
    // empty extension, yields a name in a TavroTest folder that starts with "si" and ends in .ih$.
    EXPECT_EQ(i("Int_00"), 7);
    std::string name = s("Str_00");
    EXPECT_NE(name.find("/TavroTest/si"), std::string::npos);
    EXPECT_EQ(name.substr(name.size() - 4), ".ih$");
}

// The worked example of the script writers' guide runs as it says.
TEST_F(ScriptTest, TheGuidesWorkedExample)
{
    // The example runs from the guide's indented "#function(Init)" line to its end. A leading
    // 4-space indent is removed where present, lines without it are kept as they are, and every
    // line gets CR LF.
    std::string guide = readFile(SETUP_SCRIPTS_GUIDE);
    size_t start = guide.find("    #function(Init)");
    ASSERT_NE(start, std::string::npos);
    std::string text;
    for (size_t at = start; at < guide.size();) {
        size_t end = guide.find('\n', at);
        std::string line = guide.substr(at, end - at);
        text += (line.rfind("    ", 0) == 0 ? line.substr(4) : line) + "\r\n";
        at = end == std::string::npos ? guide.size() : end + 1;
    }
    const std::string source = root.path() + "/source/";
    writeFile(source + "files/demo", "program");
    writeFile(source + "files/demo.txt", "notes");
    ASSERT_TRUE(open(text));
    // Str_InstallFromPath is owned by the table (null buffer), has capacity 260 and starts as the
    // source folder that holds files/demo and files/demo.txt.
    ASSERT_GE(script.defineStr("Str_InstallFromPath", nullptr, 260, source.c_str()), 0);
    // Init and InstallControls are run one after the other on the same open script.
    runOpen("Init");
    runOpen("InstallControls");
    const std::string program = std::string(C11_GetSpecialFolders(2)) + "TAVRO/demo/";
    EXPECT_EQ(readFile(program + "demo"), "program");
    EXPECT_EQ(readFile(program + "demo.txt"), "notes");
    EXPECT_EQ(i("Int_00"), 2);
    EXPECT_EQ(i("Int_01"), 3);
    EXPECT_EQ(C17_GetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO\\demo", "installed", nullptr), 2u);
    EXPECT_NE(readFile(program + "demo.ini").find("Runs=1"), std::string::npos);
    // The whole run must show no message box and exactly one button panel.
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.panelTexts, (std::vector<std::string>{"Demo|Installed. Start it now?"}));
}

}  // namespace
}  // namespace tavro::setup::test
