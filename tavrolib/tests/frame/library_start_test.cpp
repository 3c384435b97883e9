/*
 * Starts the helper program with chosen command lines and asks it what the library kept at start:
 * the init flags taken from a #ie: argument and the stored parameters. askStarted launches a fresh
 * child for each question, so every case sees a start of its own. The texts must come back in the
 * library's code page.
 */
#include "support/child_process.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

namespace {

using tavro::test::ChildProcess;
using tavro::test::helperPath;

std::string askStarted(const std::vector<std::string> &args, const std::string &command)
{
    ChildProcess child(helperPath("tavro_frame_helper"), args);
    child.sendLine(command);
    return child.readLine();
}

TEST(LibraryStart, InitFlagsFromTheCommandLine)
{
    tavro::test::TempRoot root;
    // Without a #ie: argument, or with the value 0, all flags are set; one inside a /path: value
    // ending in '/' is not taken, and with several the last one counts.
    struct Case {
        std::vector<std::string> args;
        const char *flags;
    } cases[] = {
        {{}, "FFFFFFFF"},
        {{"#ie:0"}, "FFFFFFFF"},
        {{"#ie:8"}, "00000008"},
        {{"/x", "#IE:1f"}, "0000001F"},
        {{"#ie:8g", "/y"}, "00000080"},
        {{"/path:/media/usb/#ie:8/"}, "FFFFFFFF"},
        {{"/path:/media/my usb#ie:8", "#ie:1"}, "00000001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(askStarted(c.args, "flags"), c.flags) << (c.args.empty() ? "" : c.args.back());
}

TEST(LibraryStart, StoresTheParametersWithoutTheProgram)
{
    tavro::test::TempRoot root;
    EXPECT_EQ(askStarted({"/path:C:\\a b", "/x", "file.txt"}, "param /path: 3"), "C:\\a b");
    EXPECT_EQ(askStarted({"/x", "file.txt"}, "param - 1"), "file.txt");
}

// The system hands the arguments over in UTF-8; the store holds them in the
// library's code page, and what it cannot hold keeps its bytes as an escape.
TEST(LibraryStart, ArgumentsInTheLibrarysCodePage)
{
    tavro::test::TempRoot root;
    // Characters the code page holds become single bytes; one it cannot hold keeps its UTF-8
    // bytes, each written as '?' and two hex digits.
    EXPECT_EQ(askStarted({"/u:Dvořák", "/x"}, "param /u: 0"), "Dvo\xF8\xE1k");
    EXPECT_EQ(askStarted({"/x", "Zpráva č.1.txt"}, "param - 1"), "Zpr\xE1va \xE8.1.txt");
    EXPECT_EQ(askStarted({"/f:中.txt"}, "param /f: 0"), "?E4?B8?AD.txt");
}

}  // namespace
