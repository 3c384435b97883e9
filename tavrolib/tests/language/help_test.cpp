// Help: which file is chosen and what the desktop is asked to show. A
// stand-in xdg-open first on the PATH records its arguments.
#include "language_fixture.h"

#include "support/scoped_env.h"

#include <sys/stat.h>

namespace {

using namespace tavro::test;

// SetUp writes a shell script named xdg-open into R/bin and makes that folder the whole PATH. The
// script appends each argument as one line to the file named by FAKE_RECORD and exits with
// FAKE_EXIT, or 0 when that is unset.
class HelpTest : public LanguageTest {
protected:
    ScopedEnv env;
    std::string record;

    void SetUp() override
    {
        LanguageTest::SetUp();
        record = R + "/opened.txt";
        std::string program =
            writeFile(R + "/bin/xdg-open", "#!/bin/sh\n"
                                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$FAKE_RECORD\"; done\n"
                                           "exit ${FAKE_EXIT:-0}\n");
        ::chmod(program.c_str(), 0700);
        env.set("PATH", R + "/bin");
        env.set("FAKE_RECORD", record);
        env.unset("FAKE_EXIT");
    }

    // This writes a help file of that name into the application folder and returns its full path.
    std::string help(const std::string &name) { return writeFile(app + name, "help"); }

    // The record is removed after reading, so each check sees only the calls made since the
    // previous one.
    std::string opened()
    {
        std::string text = readFile(record);
        fs::remove(record);
        return text;
    }

    static std::string chosen(const char *extension = nullptr, const char *name = nullptr, const char *window = nullptr)
    {
        return C07_GetHelpFileName(extension, name, window);
    }
};

TEST_F(HelpTest, ChoosingTheHelpFile)
{
    struct Case {
        std::vector<std::string> files;
        char letter;
        const char *extension;
        std::string expected;  // in the application folder
    } cases[] = {
        {{"demo_C.html", "demo_E.html"}, 'C', nullptr, "demo_C.html"},
        {{"demo_C.html", "demo_E.html"}, 'K', nullptr, "demo_C.html"},  // Slovak reads Czech
        {{"demo_C.html", "demo_E.html"}, 'D', nullptr, "demo_E.html"},
        {{"demo_E.pdf", "demo_C.chm"}, 'C', nullptr, "demo_E.pdf"},  // viewable first
        {{"demo_C.htm", "demo_C.pdf"}, 'C', nullptr, "demo_C.htm"},
        {{"demo.pdf", "demo_E.html"}, 'D', nullptr, "demo.pdf"},  // the program's own file
        {{"demo_C.chm", "demo_E.hlp"}, 'C', nullptr, "demo_C.chm"},
        {{}, 'C', nullptr, "demo.html"},
        {{"demo_C.pdf", "demo_C.html"}, 'C', "pdf", "demo_C.pdf"},
        {{"demo_C.chm"}, 'K', "chm", "demo_C.chm"},
        {{"demo_E.chm"}, 'K', "chm", "demo.chm"},  // K falls back to C only
        {{}, 'C', "chm", "demo.chm"},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty application folder, so files from earlier cases cannot be
        // chosen.
        fs::remove_all(app);
        fs::create_directories(app);
        for (const std::string &file : c.files)
            help(file);
        C07_SetJazyk(c.letter, 0);
        EXPECT_EQ(chosen(c.extension), app + c.expected) << c.letter << " " << c.expected;
    }

    help("manual_E.html");
    C07_SetJazyk('E', 0);
    // A window name is appended to the path after ">".
    EXPECT_EQ(chosen(nullptr, nullptr, "main"), app + "demo.html>main");
    EXPECT_EQ(chosen("html", "manual"), app + "manual_E.html");
    // A forced name replaces the program name in the search until nullptr resets it, which returns
    // "".
    EXPECT_STREQ(C07_SetHelpForcedSubname("manual"), "manual");
    EXPECT_EQ(chosen(), app + "manual_E.html");
    EXPECT_STREQ(C07_SetHelpForcedSubname(nullptr), "");
    EXPECT_EQ(chosen(), app + "demo.html");
}

TEST_F(HelpTest, ShowingTheHelp)
{
    const std::string file = help("demo_E.html");
    C07_SetJazyk('E', 0);
    EXPECT_TRUE(C07_HelpCommand(5, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(opened(), file + "\n");
    EXPECT_TRUE(C07_HelpCommand(-1, 3, 0, nullptr, nullptr, "main"));  // the window is not the file's
    EXPECT_EQ(opened(), file + "\n");

    // The chosen file stays until quit forgets it.
    help("demo_C.html");
    C07_SetJazyk('C', 0);
    EXPECT_TRUE(C07_HelpCommand(-1, 3, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(opened(), file + "\n");
    // Quit opens nothing, and the next command chooses the file again, this time in Czech.
    EXPECT_TRUE(C07_HelpCommand(-1, C07_HELP_QUIT, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(opened(), "");
    EXPECT_TRUE(C07_HelpCommand(-1, 3, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(opened(), app + "demo_C.html\n");

    // A nonzero exit status from the opener, or no opener found on PATH, makes the command fail.
    env.set("FAKE_EXIT", "2");
    EXPECT_FALSE(C07_HelpCommand(0, 0, 0, nullptr, nullptr, nullptr));
    env.set("PATH", R + "/nothing");
    EXPECT_FALSE(C07_HelpCommand(0, 0, 0, nullptr, nullptr, nullptr));
}

TEST_F(HelpTest, HelpThatCannotBeShown)
{
    const std::string windowsHelp = help("demo_E.chm");
    testing::internal::CaptureStderr();
    // A chm file is not shown, and stderr names it as Windows help with its path.
    EXPECT_FALSE(C07_HelpCommand(1, 0, 0, nullptr, nullptr, nullptr));
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Windows help"), std::string::npos) << told;
    EXPECT_NE(told.find(windowsHelp), std::string::npos) << told;

    fs::remove(windowsHelp);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(C07_HelpCommand(1, 0, 0, "html", nullptr, nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("??? - " + app + "demo.html"), std::string::npos);
    EXPECT_EQ(opened(), "");
}

TEST_F(HelpTest, TheF1Key)
{
    const std::string file = help("demo_E.html");
    C07_SetJazyk('E', 0);
    // Until help commands are set, key 113 comes back unchanged and opens nothing.
    EXPECT_EQ(C07_Klavesa(113, 0, 0, 0, nullptr, nullptr), 113);
    EXPECT_EQ(opened(), "");
    // In the four pairs, command 3 opens the help and C07_HELP_QUIT ends it. The second argument
    // of C07_Klavesa picks the pair, and a handled key returns 0.
    C07_SetHelpCommands(3, 0, C07_HELP_QUIT, 0, 3, 0, 3, 0);
    EXPECT_EQ(C07_Klavesa(112, 0, 0, 0, nullptr, nullptr), 0);  // pair 0
    EXPECT_EQ(opened(), file + "\n");
    EXPECT_EQ(C07_Klavesa(112, 1, 3, 0, nullptr, nullptr), 0);  // Shift: pair 1, quit
    EXPECT_EQ(opened(), "");
    EXPECT_EQ(C07_Klavesa(112, 4, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(opened(), file + "\n");
}

}  // namespace
