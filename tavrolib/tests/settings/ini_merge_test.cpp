/*
 * Checks C15_IniFilesMerge(source, target, overwrite), which brings the keys of one ini file into
 * another. Without overwrite the target keeps its own values and only gains the missing keys. With
 * overwrite the source's values replace them. A missing target becomes a plain copy of the source.
 */
#include "settings/settings_files.h"
#include "support/temp_root.h"
#include "tavrolib/c15_ini.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tavro::test::readText;
using tavro::test::writeText;

class IniMerge : public ::testing::Test {
protected:
    tavro::test::TempRoot root;
    // These members use `root`, so `root` must stay declared before them.
    fs::path source = fs::path(root.path()) / "source.ini";
    fs::path target = fs::path(root.path()) / "target.ini";
};

TEST_F(IniMerge, WithoutOverwriteTargetKeepsItsValuesAndGainsTheMissingOnes)
{
    writeText(source, "[A]\nx=2\ny=3\n[B]\nz=\"q\"\n");
    writeText(target, "; mine\n[a]\nX=1\n");
    EXPECT_TRUE(C15_IniFilesMerge(source.c_str(), target.c_str(), 0));
    // [a] is matched with [A] and the existing X, ignoring case, so X keeps 1. The target's
    // comment stays, and the file is rewritten with CRLF.
    EXPECT_EQ(readText(target), "; mine\r\n[a]\r\nX=1\r\ny=3\r\n[B]\r\nz=\"q\"\r\n");
    // The merge must not leave a target.$15 file behind.
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / "target.$15"));
}

TEST_F(IniMerge, WithOverwriteSourceValuesWin)
{
    writeText(source, "[A]\nx=2\ny=3\n");
    writeText(target, "[A]\nx=1\nw=0\n");
    EXPECT_TRUE(C15_IniFilesMerge(source.c_str(), target.c_str(), 1));
    EXPECT_EQ(readText(target), "[A]\r\nx=2\r\nw=0\r\ny=3\r\n");
}

TEST_F(IniMerge, MissingTargetIsACopyOfTheSource)
{
    std::string content = "[A]\nx=1\n; kept as it is\n";
    writeText(source, content);
    EXPECT_TRUE(C15_IniFilesMerge(source.c_str(), target.c_str(), 0));
    // The copy keeps the source's bytes, LF line ends and comment included.
    EXPECT_EQ(readText(target), content);
}

TEST_F(IniMerge, FailuresAndAReadOnlyTarget)
{
    writeText(target, "[A]\nx=1\n");
    // Fails for a missing source, a null source, an empty target name, and a target in a folder
    // that does not exist.
    EXPECT_FALSE(C15_IniFilesMerge(source.c_str(), target.c_str(), 1));  // no source
    EXPECT_FALSE(C15_IniFilesMerge(nullptr, target.c_str(), 1));
    EXPECT_FALSE(C15_IniFilesMerge(source.c_str(), "", 1));
    EXPECT_FALSE(C15_IniFilesMerge(source.c_str(), (root.path() + "/none/t.ini").c_str(), 1));

    writeText(source, "[A]\ny=2\n");
    fs::permissions(target, fs::perms::owner_read);
    // The target is read-only for the owner, yet the merge must succeed and clear that state.
    EXPECT_TRUE(C15_IniFilesMerge(source.c_str(), target.c_str(), 0));  // the read-only state is cleared
    EXPECT_EQ(readText(target), "[A]\r\nx=1\r\ny=2\r\n");
}

}  // namespace
