// `setup /uninstall` as a package tool or a script runs it: the program the
// caller started waits for its copy in the temporary folder, which runs the
// uninstallation, and ends with the copy's exit code; the copy is gone
// afterwards.
#include "demo_product_fixture.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tavro::test::writeFile;

class UninstallRelaunch : public tavro::setup::test::DemoProductTest {
protected:
    std::string copy() const { return path("tmp/setup"); }
    // Replaces the product's script by the plain script `text`.
    void useScript(const std::string &text)
    {
        writeFile(path("work/sp.txt"), text + "\r\n// end\r\n");
        ASSERT_EQ(run(TAVRO_SCRAMBLE_TOOL, {"3", path("work/sp.txt"), source("sp.sqs")}), 0);
    }
};

TEST_F(UninstallRelaunch, TheCallerGetsTheCopysSuccess)
{
    ASSERT_EQ(run(SETUP_PROGRAM, {"--install", source("sp.sqs")}), 0);
    ASSERT_TRUE(fs::exists(app("grantor")));
    EXPECT_EQ(run(source("setup"), {"/uninstall", "/auto"}), 0);
    // The copy has done its work and removed itself before the caller ended.
    EXPECT_FALSE(fs::exists(app()));
    EXPECT_FALSE(fs::exists(copy()));
    EXPECT_NE(log().find("Uninstall from a copy: \"" + copy() + "\" /uninstall /path:\"" + source() + "\" /deldel"),
              std::string::npos);
}

// An uninstallation that dies on the way: its process is killed by a
// program that the script runs.
TEST_F(UninstallRelaunch, TheCallerGetsTheCopysFailure)
{
    writeFile(path("work/die.sh"), "kill -KILL $PPID\n");
    useScript("#function(UninstallControls)\r\n"
              "RunAndWait(Int_RET,\"/bin/sh " + path("work/die.sh") + "\",0)\r\n"
              "SaveString(Int_RET,\"" + path("work/survived") + "\",\"yes\")\r\n"
              "return()");
    EXPECT_EQ(run(source("setup"), {"/uninstall", "/auto"}), 1);
    EXPECT_FALSE(fs::exists(path("work/survived")));
    EXPECT_FALSE(fs::exists(copy()));
    EXPECT_NE(log().find("The uninstalling copy was ended by signal 9"), std::string::npos);
}

// An uninstallation whose script reports a failure: the caller ends with it.
TEST_F(UninstallRelaunch, TheCallerGetsTheScriptsFailure)
{
    useScript("#function(UninstallControls)\r\n"
              "sSetResult(1)\r\n"
              "return()");
    EXPECT_EQ(run(source("setup"), {"/uninstall", "/auto"}), 1);
    EXPECT_FALSE(fs::exists(copy()));
}

// A copy that cannot be made is never replaced by whatever lies in its
// place: nothing is uninstalled.
TEST_F(UninstallRelaunch, NoCopyNoUninstallation)
{
    ASSERT_EQ(run(SETUP_PROGRAM, {"--install", source("sp.sqs")}), 0);
    fs::create_directories(copy() + "/in-the-way");
    EXPECT_EQ(run(source("setup"), {"/uninstall", "/auto"}), 1);
    EXPECT_TRUE(fs::exists(app("grantor")));
    EXPECT_NE(log().find("The program cannot be copied for the uninstallation: " + copy()), std::string::npos);
}

}  // namespace
