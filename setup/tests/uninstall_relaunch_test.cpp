// `setup /uninstall` as a package tool or a script runs it: the program the
// caller started waits for its copy in the temporary folder, which runs the
// uninstallation, and ends with the copy's exit code; the copy is gone
// afterwards. The uninstaller installed with the product does the same
// without the medium, and the entries the installation writes.
#include "demo_product_fixture.h"
#include "support/desktop_entries.h"
#include "support/test_files.h"

#include "tavrolib/c17_registry.h"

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

// The product's uninstall command, as its registration holds it.
std::string registeredUninstall()
{
    char value[300] = {};
    C17_GetSetDelRegister(TAVRO_REG_READ, 0x18001, nullptr, value, sizeof value, nullptr, "TAVRO", 0, "demotools", 0);
    return value;
}

// The uninstaller is installed with the product: its registration and its
// menu entry name the copy in the suite's service folder, which uninstalls
// after the medium is gone and removes itself last.
TEST_F(UninstallRelaunch, TheInstalledUninstallerWorksWithoutTheMedium)
{
    ASSERT_EQ(run(source("setup"), {"--install", source("sp.sqs")}), 0);
    const std::string uninstaller = path("opt/TAVRO/_service/demotools/");
    for (const char *file : {"setup", "sp.sqs", "setup.mls", "setup_window.mls", "logo.xpm", "_u.dax"})
        EXPECT_TRUE(fs::is_regular_file(uninstaller + file)) << file;
    EXPECT_EQ(registeredUninstall(), uninstaller + "setup /uninstall");
    const std::string entry =
        tavro::test::readFile(path("home/.local/share/applications/TAVRO Demo Tools uninstall.desktop"));
    EXPECT_NE(entry.find("Exec=\"" + uninstaller + "setup\" \"/uninstall\""), std::string::npos) << entry;
    // Not a medium: the window installs nothing from there.
    EXPECT_EQ(run(uninstaller + "setup", {"/auto"}), 1);

    fs::remove_all(source());
    EXPECT_EQ(run(uninstaller + "setup", {"/uninstall", "/auto"}), 0);
    EXPECT_FALSE(fs::exists(app()));
    EXPECT_FALSE(fs::exists(uninstaller));
    EXPECT_FALSE(fs::exists(path("home/.local/share/applications/TAVRO Demo Tools uninstall.desktop")));
    EXPECT_FALSE(fs::exists(copy()));
    EXPECT_EQ(registeredUninstall(), "");
}

// The entries the installation writes carry their names and comments in
// both languages and their categories; the icon each names is installed
// with it, and goes with the uninstallation.
TEST_F(UninstallRelaunch, TheEntriesSpeakBothLanguagesAndTheirIconsAreInstalled)
{
    ASSERT_EQ(run(source("setup"), {"--install", source("sp.sqs")}), 0);
    const std::string menu = path("home/.local/share/applications/");
    struct Entry {
        std::string file, nameCs, commentCs, categories;
    };
    const Entry entries[] = {
        {path("home/Desktop/TAVRO grantor.desktop"), "TAVRO grantor", "Nastaví přístupová práva ke složce",
         "System;Security;"},
        {menu + "TAVRO grantor.desktop", "TAVRO grantor", "Nastaví přístupová práva ke složce", "System;Security;"},
        {menu + "TAVRO Demo Tools uninstall.desktop", "Odinstalovat TAVRO Demo Tools",
         "Odebere TAVRO Demo Tools z tohoto počítače", "System;"},
    };
    std::vector<std::string> icons;
    for (const Entry &entry : entries) {
        SCOPED_TRACE(entry.file);
        const std::string text = tavro::test::readFile(entry.file);
        for (const std::string &line : {"Name[cs]=" + entry.nameCs, "Comment[cs]=" + entry.commentCs,
                                       "Categories=" + entry.categories, std::string("Name[en]="),
                                       std::string("Comment[en]=")})
            EXPECT_NE(text.find("\n" + line), std::string::npos) << line << "\n" << text;
        const size_t icon = text.find("\nIcon=");
        ASSERT_NE(icon, std::string::npos);
        icons.push_back(text.substr(icon + 6, text.find('\n', icon + 1) - icon - 6));
        EXPECT_TRUE(icons.back().starts_with('/') && fs::is_regular_file(icons.back())) << icons.back();
        if (auto complaints = tavro::test::desktopEntryComplaints(entry.file)) {
            EXPECT_EQ(*complaints, "");
        }
    }
    EXPECT_EQ(run(source("setup"), {"/uninstall", "/auto"}), 0);
    for (const std::string &icon : icons)
        EXPECT_FALSE(fs::exists(icon)) << icon;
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
