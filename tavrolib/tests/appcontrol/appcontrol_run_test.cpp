// Module C02: starting programs, the running tests and closing.
#include "appcontrol/appcontrol_fixture.h"

#include "tavrolib/c00_windows.h"

#include <filesystem>
#include <fstream>

namespace {

using tavro::test::AppControlTest;
using tavro::test::testWindowProgram;
namespace fs = std::filesystem;

TEST_F(AppControlTest, StartsAProgramFindsItsWindowAndActivatesInsteadOfAStartAgain)
{
    TavroProcess p = 0;
    TavroWindow w = 0;
    std::string line = command("--pump", "run.main");
    // Result 1 means a new program was started and its window was found within the fixture's wait.
    ASSERT_EQ(run(line, p, w), 1);
    ASSERT_NE(p, 0u);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(C02_GetProcessId(w), p);
    // Passing the process id in both arguments maps it back to the same window.
    EXPECT_EQ(C02_ProcessHWnd(static_cast<uint32_t>(p), static_cast<uint32_t>(p)), w);
    // Class and title compare without regard to letter case. A null title matches any title; a
    // different title matches none.
    EXPECT_EQ(C02_ApplGetHandles("RUN.MAIN", "title run.main"), w);
    EXPECT_EQ(C02_ApplGetHandles("run.main", nullptr), w);
    EXPECT_EQ(C02_ApplGetHandles("run.main", "other"), 0u);
    EXPECT_STREQ(C02_GetWindowClassTitle(w, 0, 1), "run.main");
    EXPECT_STREQ(C02_GetWindowClassTitle(w, 1, 1), "Title run.main");
    EXPECT_EQ(C00_ExistujeOkno("run.main", nullptr), 1);
    EXPECT_EQ(C00_ExistujeOkno("run.main", "Title run.main"), 1);
    EXPECT_EQ(C00_ExistujeOkno("run.main", "other"), 0);
    // An empty class is reported as -1, not as a plain miss of 0.
    EXPECT_EQ(C00_ExistujeOkno("", "Title run.main"), -1);
    EXPECT_EQ(C02_ApplRunTest(&p, &w), 1);

    TavroProcess p2 = p;
    TavroWindow w2 = w;
    // Starting the same command line while it runs returns 2 instead of 1. The outputs still name
    // the running program, so no second copy is started.
    EXPECT_EQ(C02_ApplRun4(line.c_str(), 0, &p2, &w2, 3, nullptr, 1), 2);
    EXPECT_EQ(p2, p);
    EXPECT_EQ(w2, w);
    TavroWindow found[4];
    // A class with the title mask "*" finds exactly the one window of the running program.
    EXPECT_EQ(C02_ApplRunWindowsEnum2(0, "run.main", "*", found, 4, 1), 1);
}

TEST_F(AppControlTest, AFailedStartHandsOutNothing)
{
    // A missing program, an empty line and a blank line all fail with 0 and leave both outputs at
    // 0.
    for (const char *line : {"\"/no/such folder/program\" --pump", "", "   "}) {
        TavroProcess p = 0;
        TavroWindow w = 0;
        EXPECT_EQ(C02_ApplRun(line, &p, &w, 0), 0) << line;
        EXPECT_EQ(p, 0u);
        EXPECT_EQ(w, 0u);
    }
    // Null output pointers are accepted when the start fails.
    EXPECT_EQ(C02_ApplRun4("\"/no/such/program\"", 0, nullptr, nullptr, 0, nullptr, 0), 0);
}

// Quotes, blanks, ';', '|', '$()' and backquotes in the program's name and
// arguments are words and characters, never commands.
TEST_F(AppControlTest, CommandLinesAreNeverShellSyntax)
{
    // The folder name holds shell syntax and a symlink puts it into the program's own path, so a
    // shell anywhere in the start would run the touch commands.
    fs::path folder = fs::path(root.path()) / "odd dir; $(touch pwned) | `touch pwned2` & x";
    fs::create_directories(folder);
    fs::create_symlink(testWindowProgram(), folder / "tavro testwindow");
    fs::path args = fs::path(root.path()) / "args.txt";
    std::string marker = (fs::path(root.path()) / "pwned").string();
    // The last word mixes quotes inside a word: the quotes are dropped and the quoted blank is
    // kept, giving the single word "ab cd".
    std::string line = "\"" + (folder / "tavro testwindow").string() + "\" --args-out \"" + args.string()
                       + "\" \"quoted word\" ; rm -rf / | $(touch " + marker + ") `id` a\"b c\"d";
    TavroProcess p = 0;
    TavroWindow w = 0;
    // With wait 0 no window is awaited. The program writes one argument per line and ends, so the
    // test waits for the process end instead.
    ASSERT_EQ(C02_ApplRun(line.c_str(), &p, &w, 0), 1);
    started_.push_back(p);
    ASSERT_TRUE(tavro::platform::waitForProcessEnd(static_cast<pid_t>(p), std::chrono::seconds(20)));

    std::ifstream in(args);
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word);)
        words.push_back(word);
    // Every shell operator arrives as its own argument word, and "quoted word" stays one word.
    std::vector<std::string> expected{"--args-out", args.string(), "quoted word", ";", "rm", "-rf", "/", "|",
                                      "$(touch", marker + ")", "`id`", "ab cd"};
    EXPECT_EQ(words, expected);
    // No marker file may appear in the private root, the current folder or the odd folder.
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

TEST_F(AppControlTest, StartsInTheGivenFolder)
{
    fs::path work = fs::path(root.path()) / "work folder";
    fs::create_directories(work);
    std::string line = "\"" + testWindowProgram() + "\" --args-out relative.txt";
    TavroProcess p = 0;
    TavroWindow w = 0;
    // ApplRun2 takes the working folder last, so the relative output name must land inside it.
    ASSERT_EQ(C02_ApplRun2(line.c_str(), &p, &w, 0, work.c_str()), 1);
    started_.push_back(p);
    ASSERT_TRUE(tavro::platform::waitForProcessEnd(static_cast<pid_t>(p), std::chrono::seconds(20)));
    EXPECT_TRUE(fs::exists(work / "relative.txt"));
}

TEST_F(AppControlTest, TheClassTitleCriterionPicksTheNewWindow)
{
    // The second call, with last argument 1, still returns 1 but does not replace the criterion:
    // the window handed out below has the class crit.main.child.
    EXPECT_EQ(C02_ApplSetClassTitle("crit.main.child", nullptr, 0), 1);
    EXPECT_EQ(C02_ApplSetClassTitle("ignored", "ignored", 1), 1);
    TavroProcess p = 0;
    TavroWindow w = 0;
    // The program also opens one child window, and the class criterion makes the start hand back
    // that child instead of the main window.
    ASSERT_EQ(run(command("--pump", "crit.main", "--children 1"), p, w), 1);
    EXPECT_STREQ(C02_GetWindowClassTitle(w, 0, 1), "crit.main.child");
    // A null class with an empty title is refused with 0.
    EXPECT_EQ(C02_ApplSetClassTitle(nullptr, "", 0), 0);
}

TEST_F(AppControlTest, RunningTestsForgetEndedPrograms)
{
    TavroProcess p = 0;
    TavroWindow w = 0;
    ASSERT_EQ(run(command("--pump", "ends"), p, w), 1);
    // ActivateLastAppl returns 1 while the last started program lives and 0 once it has ended.
    EXPECT_EQ(C02_ActivateLastAppl(), 1);
    TavroProcess onlyProcess = p;
    TavroWindow onlyWindow = w;
    // Either pointer alone is enough for the running test; with both null it returns 0.
    EXPECT_EQ(C02_ApplRunTest(&onlyProcess, nullptr), 1);
    EXPECT_EQ(C02_ApplRunTest(nullptr, &onlyWindow), 1);
    EXPECT_EQ(C02_ApplRunTest(nullptr, nullptr), 0);

    tavro::platform::terminateProcess(static_cast<pid_t>(p));
    tavro::platform::waitForProcessEnd(static_cast<pid_t>(p), std::chrono::seconds(10));
    // After the program is killed, ApplRunTest2 reports 0 and clears both values.
    EXPECT_EQ(C02_ApplRunTest2(&p, &w, nullptr), 0);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(C02_ActivateLastAppl(), 0);
}

// A program of the suite ("dx:sdx") counts as running while somebody holds
// its instance token, even when no process or window of it is known.
TEST_F(AppControlTest, ProgramsOfTheSuiteRunWhileTheirTokenIsHeld)
{
    // Only the line of the suite program uses TAVRO_TESTWINDOW_SDX; the plain line uses the
    // ordinary test window.
    std::string suiteLine = command("--pump", "suite", "", TAVRO_TESTWINDOW_SDX);
    std::string plainLine = command("--pump", "plain");
    // Nothing holds the suite token yet, so the test by command line says not running.
    EXPECT_EQ(C02_ApplRunTest3(nullptr, nullptr, suiteLine.c_str(), 0), 0);

    TavroProcess p = 0, plainP = 0;
    TavroWindow w = 0, plainW = 0;
    ASSERT_EQ(run(suiteLine, p, w), 1);
    ASSERT_EQ(run(plainLine, plainP, plainW), 1);
    EXPECT_EQ(C02_ApplRunTest3(nullptr, nullptr, suiteLine.c_str(), 0), 1);
    // The plain program runs too, yet the test by command line alone finds only the suite program.
    EXPECT_EQ(C02_ApplRunTest3(nullptr, nullptr, plainLine.c_str(), 0), 0);

    TavroProcess unknownP = 0;
    TavroWindow unknownW = 0;
    // A start of the suite line while its token is held returns 0 and hands out no process.
    EXPECT_EQ(C02_ApplRun4(suiteLine.c_str(), 0, &unknownP, &unknownW, 0, nullptr, 1), 0);
    EXPECT_EQ(unknownP, 0u);

    tavro::platform::terminateProcess(static_cast<pid_t>(p));
    tavro::platform::waitForProcessEnd(static_cast<pid_t>(p), std::chrono::seconds(10));
    // Once the holder has ended, the token is free and the suite program no longer counts as
    // running.
    EXPECT_EQ(C02_ApplRunTest3(nullptr, nullptr, suiteLine.c_str(), 0), 0);
}

TEST_F(AppControlTest, CloseAsksAndWaitsOrKills)
{
    TavroProcess none = 0;
    TavroWindow noWindow = 0;
    // Closing nothing succeeds.
    EXPECT_EQ(C02_ApplClose(&none, &noWindow, 0, 0), 1);

    TavroProcess p = 0;
    TavroWindow w = 0;
    ASSERT_EQ(run(command("--pump", "close.nowait"), p, w), 1);
    // Wait 0 only asks the program to close and returns at once.
    EXPECT_EQ(C02_ApplClose(&p, &w, 0, 0), 1);
    EXPECT_NE(p, 0u);  // without a wait the values stay
    EXPECT_TRUE(tavro::platform::waitForProcessEnd(static_cast<pid_t>(p), std::chrono::seconds(20)));

    ASSERT_EQ(run(command("--qt", "close.wait"), p, w), 1);
    TavroProcess closed = p;
    // With a wait, a program that obeys the request ends within it, and both values are cleared.
    EXPECT_EQ(C02_ApplClose(&p, &w, 20, 0), 1);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(w, 0u);
    EXPECT_FALSE(tavro::platform::processRunning(static_cast<pid_t>(closed)));

    ASSERT_EQ(run(command("--hang", "close.hung"), p, w), 1);
    TavroProcess hung = p;
    TavroWindow hungWindow = w;
    // A hung program ignores the request: a wait of 1 fails with 0 and keeps its values. A last
    // argument of 1 kills it and clears them.
    EXPECT_EQ(C02_ApplClose(&p, &w, 1, 0), 0);
    EXPECT_EQ(p, hung);
    EXPECT_EQ(C02_ApplClose(&p, &w, 0, 1), 1);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(w, 0u);
    EXPECT_TRUE(tavro::platform::waitForProcessEnd(static_cast<pid_t>(hung), std::chrono::seconds(10)));
    // Killing the program removes its window as well.
    EXPECT_FALSE(tavro::platform::windowExists(static_cast<tavro::platform::WindowHandle>(hungWindow)));
}

}  // namespace
