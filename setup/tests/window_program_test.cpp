// `setup` as a window program, started as a child process in a private
// TAVRO_ROOT on the offscreen platform and unattended ("/auto"): the demo
// product installed and uninstalled through the window (the uninstall
// relaunched from a copy in the temporary folder), the exit codes of an
// installation that failed, the cases where no window runs, and the
// language-file conversion.
#include "demo_product_fixture.h"
#include "support/test_files.h"

#include "tavrolib/c17_registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using tavro::test::readFile;
using tavro::test::writeFile;

class WindowProgram : public tavro::setup::test::DemoProductTest {
protected:
    // setup from the installation source.
    int run(const std::vector<std::string> &args) { return DemoProductTest::run(source("setup"), args); }

    // Waits for the uninstalling copy in the temporary folder to end: it
    // deletes itself when it is done.
    bool copyEnded()
    {
        for (int i = 0; i < 1200 && fs::exists(path("tmp/setup")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return !fs::exists(path("tmp/setup"));
    }
};

std::string registered(int32_t which)
{
    char value[300] = {};
    C17_GetSetDelRegister(TAVRO_REG_READ, which, nullptr, value, sizeof value, nullptr, "TAVRO", 0, "demotools", 0);
    return value;
}

TEST_F(WindowProgram, TheDemoProductInstallsAndUninstallsThroughTheWindow)
{
    ASSERT_EQ(run({"/lang:E", "/auto"}), 0);
    for (const char *file : {"grantor", "tavroinfo", "grantor#E.lng", "README.txt", "install.log"})
        EXPECT_TRUE(fs::exists(app(file))) << file;
    // The uninstall entry names the uninstaller installed with the product, not the medium.
    EXPECT_EQ(registered(0x18001), path("opt/TAVRO/_service/demotools/setup /uninstall"));
    std::string installed = log();
    for (const std::string &line : std::vector<std::string>{"LANGUAGE: [E]", "INSTALL: TAVRO Demo Tools", "Info: TAVRO Demo Tools", "Source: " + source(),
          "Destination: " + app(), "Finished: 100 % / TAVRO Demo Tools is installed in " + app() + " grantor and tavroinfo", "Exit"})
        EXPECT_NE(installed.find(line), std::string::npos) << line;

    // The uninstall entry's command: the program relaunches a copy from the
    // temporary folder, which removes the product and then itself.
    // The copy runs unattended as well: nobody answers its question here.
    ASSERT_EQ(run({"/uninstall", "/auto"}), 0);
    ASSERT_TRUE(copyEnded());
    EXPECT_FALSE(fs::exists(app()));
    EXPECT_EQ(registered(0x18001), "");
    std::string uninstalled = log();
    EXPECT_NE(uninstalled.find("\"" + path("tmp/setup") + "\" /uninstall /path:\"" + source() + "\" /deldel"),
              std::string::npos);
    EXPECT_NE(uninstalled.find("UNINSTALL: TAVRO Demo Tools"), std::string::npos);
    EXPECT_NE(uninstalled.find("Finished: 100 % / TAVRO Demo Tools was removed from this computer: - the program "
                               "folder " + app()),
              std::string::npos);
    EXPECT_TRUE(fs::exists(source("setup")));
}

TEST_F(WindowProgram, UninstallWithDebugRunsInPlace)
{
    ASSERT_EQ(run({"/lang:E", "/auto"}), 0);
    ASSERT_EQ(run({"/uninstall", "/debug", "/auto"}), 0);
    EXPECT_FALSE(fs::exists(app()));
    EXPECT_FALSE(fs::exists(path("tmp/setup")));
    EXPECT_EQ(log().find("Uninstall from a copy"), std::string::npos);
}

TEST_F(WindowProgram, AnInstallationThatFailsEndsWithExitCode1)
{
    writeFile(path("opt/TAVRO"), "a file where the folder would be");
    // Unattended, nobody reads the window: the failure is on standard error too.
    const std::string said = path("stderr.txt");
    EXPECT_EQ(DemoProductTest::run("/bin/sh", {"-c", "exec \"$0\" /lang:E /auto 2>\"$1\"", source("setup"), said}), 1);
    EXPECT_NE(log().find("Finished: 0 % / The folder cannot be created: " + app()), std::string::npos);
    // With the system's reason, and once: the page that leads back to the
    // destination ends an unattended run instead.
    EXPECT_NE(readFile(said).find("setup: The folder of kind 1 cannot be created (" + app() + "): Not a directory\n"),
              std::string::npos)
        << readFile(said);
    EXPECT_EQ(readFile(said).find("phase chain"), std::string::npos) << readFile(said);
    EXPECT_EQ(registered(0x18001), "");
}

// An installation medium whose path holds "/auto" is no order to install
// unattended: the window waits for the user. The same medium with the real
// switch installs by itself.
TEST_F(WindowProgram, AMediumInAFolderNamedAutoWaitsForTheUser)
{
    const std::string medium = path("media/usb/auto/");
    fs::create_directories(medium);
    fs::copy(source(), medium, fs::copy_options::recursive);
    {
        tavro::test::ChildProcess setup(medium + "setup", {"/lang:E", "/path:" + medium});
        ASSERT_TRUE(setup.started());
        std::this_thread::sleep_for(std::chrono::seconds(5));
        EXPECT_TRUE(setup.running()) << "the window ended by itself";
        EXPECT_FALSE(fs::exists(app("grantor"))) << "installed without being asked";
        setup.kill();
    }
    EXPECT_EQ(DemoProductTest::run(medium + "setup", {"/lang:E", "/path:" + medium, "/auto"}), 0);
    EXPECT_TRUE(fs::exists(app("grantor")));
}

TEST_F(WindowProgram, NoWindowWithoutAScriptOrInAnInstalledFolder)
{
    writeFile(source("_u.dax"), "");
    EXPECT_EQ(run({"/lang:E"}), 1);
    EXPECT_NE(log().find("An installed folder (_u.dax)"), std::string::npos);
    EXPECT_FALSE(fs::exists(app()));
    fs::remove(source("sp.sqs"));
    EXPECT_EQ(run({"/lang:E", "/uninstall"}), 1);
    EXPECT_NE(log().find("No install script: " + source("sp.sqs")), std::string::npos);
}

// Each command line runs the demo script's first function without a window
// (nothing is installed either way): a slash switch setup does not know is a
// usage error, while a path beginning with '/' (a value of "/path:", a file
// parameter) and every switch setup or its library reads is accepted.
TEST_F(WindowProgram, AnUnknownSlashSwitchIsAUsageError)
{
    const std::string said = path("stderr.txt");
    fs::create_directories(path("media/usb/auto"));
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"/foo", "/auto"}, 2, "setup: unknown switch /foo\nTry 'setup --help'.\n"},
        {{"/lang:E", "/Bogus:value"}, 2, "setup: unknown switch /Bogus:value\nTry 'setup --help'.\n"},
        {{"/path:" + path("media/usb/auto/"), "/nothing"}, 2, "setup: unknown switch /nothing\nTry 'setup --help'.\n"},
        {{"/path:" + path("media/usb/auto/"), "/auto"}, 0, ""},
        {{source("sp.sqs"), "/lang:E"}, 0, ""},
        {{"/media/usb/missing.mls"}, 0, ""},
        {{"/uninstall", "/debug", "/deldel", "/test", "/auto"}, 0, ""},
        {{"/DEBUG2", "/qqq", "/$i:2", "/x0:10", "/y0:20", "/sfile:sp.sqs", "/dbgpath:" + source()}, 0, ""},
        {{"/@noinimod", "/psim:0", "/psia:0"}, 0, ""},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"-c", "exec \"$0\" --script --function Init \"$@\" 2>\"$ERR\"",
                                         source("setup")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        setenv("ERR", said.c_str(), 1);
        const std::string line = ::testing::PrintToString(c.args);
        EXPECT_EQ(DemoProductTest::run("/bin/sh", args), c.code) << line;
        if (c.code == 2) {
            EXPECT_EQ(readFile(said), c.error) << line;
        }
        unsetenv("ERR");
    }
    EXPECT_FALSE(fs::exists(app()));
}

TEST_F(WindowProgram, TheLanguageFileConversion)
{
    writeFile(path("work/app.mls"), "00001EE[E] English\r\n00001CE[C] Cesky\r\n"
                                    "00002+Esame\r\n"
                                    "00003EEhome\r\nV00003EEvariant\r\n"
                                    "00004CEdomov\r\nE00004CEexport\r\n"
                                    "00005E-hidden\r\n"
                                    "00006EElast\r\n");
    ASSERT_EQ(run({"/mtolex:" + path("work/app.txt")}), 0);
    std::string english = readFile(path("tmp/_mtol/app#E.lng"));
    EXPECT_EQ(english, "[LngMenu]\r\nItemText=[E] English\r\n\r\n[LngDictionary]\r\n"
                       "x00002=same\r\n"
                       "x00003=home\r\nV00003=variant\r\n");
    std::string czech = readFile(path("tmp/_mtol/app#C.lng"));
    EXPECT_NE(czech.find("x00004=domov\r\nE00004=export\r\n"), std::string::npos);
    EXPECT_NE(log().find("Conversion [app.mls] -> [lng]"), std::string::npos);
}

}  // namespace
