/*
 * Tests the library's command-line store. C00_CmdLineInit fills the store from a given line, or
 * from the process's own parameters when the line is null, and with a second argument of 1 it
 * first strips a leading program name. C00_GetCmdLineParam then answers from whatever the last
 * init left, so every test and case calls init before it asks. Kind 0 gives a switch's value as
 * written, kind 3 gives it without its quotes, kind 2 gives the whole store and kind 1 gives a
 * bare file-name parameter. C00_SeparateExeParams takes its line as an argument and splits it into
 * program and parameters.
 */
#include "tavrolib/c00_frame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// A null answer becomes nullopt, so "switch absent" (nullopt) stays apart from "switch present
// with an empty value" ("").
std::optional<std::string> param(const char *name, int kind)
{
    const char *value = C00_GetCmdLineParam(name, kind);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

// Each case brings its own store line; an expected nullopt means the lookup must return null.
struct ParamCase {
    const char *store;
    const char *name;
    int kind;
    std::optional<std::string> expected;
};

class ParamLookup : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamLookup, FindsTheValue)
{
    const ParamCase &c = GetParam();
    // With 0, no program name is stripped, so the store holds the case's line as written.
    C00_CmdLineInit(c.store, 0);
    EXPECT_EQ(param(c.name, c.kind), c.expected) << "store: " << c.store << " name: "
                                                 << (c.name ? c.name : "(null)")
                                                 << " kind: " << c.kind;
}

// The line is kept at namespace scope so the c_str() pointers taken in the cases below stay valid
// while the suite runs.
const std::string kPathLine = "/path:\"C:\\a b\" /x file.txt";

// Worked examples: "/debug2 /q" looked up as "/debug" gives "2", because the name only has to
// begin a parameter and the rest of that parameter is the value. A tab ends a value as a blank
// does. Kind 3 also matches "/PATH:" against "/path:".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParamLookup,
    ::testing::Values(
        // Switch values, kinds 0 and 3.
        ParamCase{kPathLine.c_str(), "/path:", 0, "\"C:\\a b\""},
        ParamCase{kPathLine.c_str(), "/path:", 3, "C:\\a b"},
        ParamCase{kPathLine.c_str(), "/PATH:", 3, "C:\\a b"},
        ParamCase{kPathLine.c_str(), "/x", 0, ""},
        ParamCase{kPathLine.c_str(), "/y", 0, std::nullopt},
        ParamCase{"/debug2 /q", "/debug", 0, "2"},
        ParamCase{"/uninstall", "/uninstall", 3, ""},
        ParamCase{"/a:\"x\"y\"", "/a:", 3, "\"x\"y\""},
        ParamCase{"/a:v\tw", "/a:", 0, "v"},
        ParamCase{"", "/a", 0, std::nullopt},
        // The whole store, kind 2.
        ParamCase{" /a b", "/a", 2, "/a b"},
        ParamCase{" /a b", nullptr, 2, "/a b"},
        // File names, kind 1 (a null name with any kind but 2 is kind 1).
        ParamCase{kPathLine.c_str(), nullptr, 1, std::nullopt},
        ParamCase{"/x file.txt", nullptr, 1, "file.txt"},
        ParamCase{"/x file.txt", nullptr, 0, "file.txt"},
        ParamCase{"file.txt", nullptr, 1, std::nullopt},
        ParamCase{"/x \"my file.txt\" /y", nullptr, 1, "my file.txt"},
        ParamCase{"/x C:\\dir\\a.txt", nullptr, 1, "C:\\dir\\a.txt"},
        ParamCase{"/x /dir/a.txt", nullptr, 1, std::nullopt},
        ParamCase{"/x //server/a.txt", nullptr, 1, "//server/a.txt"},
        ParamCase{"/x a*.txt", nullptr, 1, std::nullopt},
        ParamCase{"/x ab:c.txt", nullptr, 1, std::nullopt},
        ParamCase{"/x .profile", nullptr, 1, std::nullopt},
        ParamCase{"/a /b file.txt", nullptr, 1, std::nullopt}));

// Every switch the library and the programs of the suite read.
const char *const kSuiteSwitches[] = {
    // the library
    "/debug", "/debug2", "/debug3", "/@noinimod", "/@inimod:", "/psim:", "/psia:", "/xbcfl:", "/xbccp:",
    "/xbcdp:", "/@swidx:", "/swidx:", "#ie:", "/#fww:",
    // setup
    "/path:", "/dbgpath:", "/auto", "/uninstall", "/deldel", "/test", "/lang:", "/x0:", "/y0:", "/$i:",
    "/sfile:", "/>", "/mtol:", "/mtol@:", "/mtolex:", "/mtolex@:",
    // harvo
    "/out:", "/u:", "/w:", "/lng:", "/ce", "/pd", "/utf8", "/keeppd",
    // grantor
    "/object:", "/action:", "/user:",
    // the viewer
    "/dex", "/log", "/clear",
};

// A path of a medium or a home folder may hold any switch name as a folder or
// file name; only a parameter that begins with the name is the switch.
TEST(CommandLine, ASwitchInsideAPathIsNoSwitch)
{
    // Each pattern puts the switch name (%s) inside a path, never at the start of a parameter.
    const char *const pathLines[] = {
        "/dir:%sx/y",                       // at the start of a path value
        "/dir:/media/usb%s/",               // in the middle
        "/dir:/media/usb%s",                // at the end
        "/dir:\"/media/my usb%s/\" /q",      // quoted value
        "/q \"/media/my usb%s/a.txt\"",      // quoted parameter
        "/q /home/anna%s/a.txt /r",         // a bare path parameter
        "/q \"a %s\"",                      // after a blank inside quotes
    };
    // Every suite switch is tried in every pattern.
    for (const char *name : kSuiteSwitches) {
        for (const char *pattern : pathLines) {
            char line[200];
            std::snprintf(line, sizeof line, pattern, name);
            C00_CmdLineInit(line, 0);
            // Both value kinds must miss, since the name only appears inside a path.
            for (int kind : {0, 3})
                EXPECT_EQ(param(name, kind), std::nullopt) << line << " kind " << kind;

            // The same switch given as a parameter after such a path.
            std::string withSwitch = std::string(line) + " " + name + "v";
            // The same name appended as a parameter of its own must be found, and its value "v"
            // must be returned rather than any text from the path.
            C00_CmdLineInit(withSwitch.c_str(), 0);
            EXPECT_EQ(param(name, 3), "v") << withSwitch;
            // Upper-casing the whole line, path included, checks that names match regardless of
            // case while the path copy still does not count.
            std::string upper = std::string(line) + " " + name;
            for (char &c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            C00_CmdLineInit(upper.c_str(), 0);
            EXPECT_EQ(param(name, 0), "") << upper;
        }
    }
}

TEST(CommandLine, TheSwitchAfterAPathWithItsNameGivesItsOwnValue)
{
    // "/auto" also appears inside the path value, yet the lookup finds the real switch and the
    // path value stays whole.
    C00_CmdLineInit("/path:/media/usb/auto/ /auto", 0);
    EXPECT_EQ(param("/auto", 3), "");
    EXPECT_EQ(param("/path:", 3), "/media/usb/auto/");
    C00_CmdLineInit("/out:/tmp/utf8.log /utf8 /debug2", 0);
    EXPECT_EQ(param("/utf8", 0), "");
    EXPECT_EQ(param("/debug", 0), "2");
    // Quotes keep "a b" as one parameter, so the "b" inside it is no parameter of its own.
    C00_CmdLineInit("/x:\"a b\" /y", 0);
    EXPECT_EQ(param("/y", 3), "");
    EXPECT_EQ(param("b", 3), std::nullopt);
}

TEST(CommandLine, StripsAQuotedProgramName)
{
    // The quoted program and the blank after it are stripped, leaving only the parameters.
    EXPECT_EQ(C00_CmdLineInit("\"C:\\x y\\prog.exe\" /path:\"C:\\a b\" /x file.txt", 1), 1);
    EXPECT_STREQ(C00_GetCommandLine(), "/path:\"C:\\a b\" /x file.txt");
}

TEST(CommandLine, StripsTheOwnExecutableName)
{
    // An unquoted program path is stripped up to the first blank.
    EXPECT_EQ(C00_CmdLineInit("/usr/bin/FRAME_TEST /q", 1), 1);
    EXPECT_STREQ(C00_GetCommandLine(), "/q");
}

TEST(CommandLine, CutsAt520Characters)
{
    // A 520-character line is kept whole and returns 0, a 5000-character line is cut to 520 and
    // also returns 0, and 519 characters return 1.
    std::string exact(520, 'x');
    EXPECT_EQ(C00_CmdLineInit(exact.c_str(), 0), 0);
    EXPECT_EQ(std::string(C00_GetCommandLine()), exact);

    std::string longer(5000, 'y');
    EXPECT_EQ(C00_CmdLineInit(longer.c_str(), 0), 0);
    EXPECT_EQ(std::string(C00_GetCommandLine()), std::string(520, 'y'));

    EXPECT_EQ(C00_CmdLineInit(std::string(519, 'z').c_str(), 0), 1);
}

TEST(CommandLine, ValuesStopAt260Characters)
{
    // The name "/v:" has 3 characters and the value keeps 257, so together they come to 260.
    std::string line = "/v:" + std::string(1000, 'a');
    C00_CmdLineInit(line.c_str(), 0);
    EXPECT_EQ(std::string(C00_GetCmdLineParam("/v:", 0)), std::string(257, 'a'));
}

TEST(CommandLine, NullAndUnknownKinds)
{
    // A null line reads the process's own parameters.
    C00_CmdLineInit(nullptr, 0);
    EXPECT_EQ(C00_CmdLineInit(nullptr, 1), 1);
    C00_CmdLineInit("/a", 0);
    // An unknown kind gives null even though "/a" is in the store.
    EXPECT_EQ(C00_GetCmdLineParam("/a", 7), nullptr);
    EXPECT_EQ(C00_GetCmdLineParam("", 0), nullptr);
}

TEST(CommandLine, OwnProcessLineLeavesOutTheProgram)
{
    // The store holds the parameters only, never the program itself.
    C00_CmdLineInit(nullptr, 0);
    std::string line = C00_GetCommandLine();
    EXPECT_EQ(line.find("frame_test"), std::string::npos) << line;
}

struct SeparateCase {
    const char *line;
    std::optional<std::string> program;
    std::optional<std::string> rest;
};

TEST(CommandLine, SeparatesProgramAndParameters)
{
    // A quoted program keeps its quotes, and the rest keeps its leading blank. A line with no
    // blank after the program, an unclosed quote, an empty line or null gives null for both
    // halves.
    const SeparateCase cases[] = {
        {"prog.exe /a /b", "prog.exe", "/a /b"},
        {"\"C:\\x y\\p.exe\" /a", "\"C:\\x y\\p.exe\"", " /a"},
        {"\"C:\\x y\\p.exe\"", "\"C:\\x y\\p.exe\"", ""},
        {"prog.exe", std::nullopt, std::nullopt},
        {"\"unclosed /a", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const char *program = C00_SeparateExeParams(c.line, 0);
        const char *rest = C00_SeparateExeParams(c.line, 1);
        EXPECT_EQ(program ? std::optional<std::string>(program) : std::nullopt, c.program)
            << (c.line ? c.line : "(null)");
        EXPECT_EQ(rest ? std::optional<std::string>(rest) : std::nullopt, c.rest)
            << (c.line ? c.line : "(null)");
    }
    std::string longProgram(400, 'p');
    longProgram += " /a";
    // A 400-character program name is cut to 260 characters.
    EXPECT_EQ(std::string(C00_SeparateExeParams(longProgram.c_str(), 0)), std::string(260, 'p'));
}

}  // namespace
