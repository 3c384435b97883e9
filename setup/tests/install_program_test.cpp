// `setup --install` as a real child process: an installation killed with
// SIGKILL at random moments leaves every file old or new and completes when
// run again, and the demo product installs and uninstalls.
#include "support/child_process.h"
#include "support/temp_root.h"
#include "support/test_files.h"

#include "tavrolib/c17_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using tavro::test::ChildProcess;
using tavro::test::readFile;
using tavro::test::TempRoot;
using tavro::test::writeFile;

// The exit code of `setup` with `args`, its output read to the end.
int runSetup(const std::vector<std::string> &args)
{
    ChildProcess setup(SETUP_PROGRAM, args);
    while (!setup.readLine().empty()) {
    }
    return setup.wait();
}

std::string content(const char *kind, int n) { return std::string(256 * 1024, static_cast<char>('a' + n % 26)) + kind; }

TEST(InstallProgram, AKilledInstallationLeavesOldOrNewFilesAndCompletes)
{
    TempRoot root;
    const std::string source = root.path() + "/source/", target = root.path() + "/opt/TAVRO/demo/";
    constexpr int kFiles = 120;
    for (int n = 0; n < kFiles; ++n) {
        std::string name = "f" + std::to_string(n);
        writeFile(source + "bin/" + name, content("new", n));
        writeFile(target + name, content("old", n));
        fs::last_write_time(target + name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    writeFile(source + "sp.txt", "#function(InstallControls)\r\n"
                                 "sSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"\")\r\n"
                                 "sSetLabelText(\"start\")\r\n"
                                 "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)\r\n"
                                 "sSetLabelText(\"finished\")\r\n"
                                 "return()\r\n// end\r\n");
    const std::vector<std::string> args = {"--install", source + "sp.txt", "--plain"};
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 6; ++round) {
        ChildProcess setup(SETUP_PROGRAM, args);
        ASSERT_EQ(setup.readLine(), "label: start");
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 150000)(random));
        setup.kill();
        for (int n = 0; n < kFiles; ++n) {
            std::string now = readFile(target + "f" + std::to_string(n));
            EXPECT_TRUE(now == content("old", n) || now == content("new", n)) << "round " << round << " file " << n;
        }
    }
    ASSERT_EQ(runSetup(args), 0);
    for (const auto &entry : fs::directory_iterator(target))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".~")) << entry.path() << " left behind";
    for (int n = 0; n < kFiles; ++n)
        EXPECT_TRUE(readFile(target + "f" + std::to_string(n)) == content("new", n)) << "file " << n;
}

// A registration value of the demo product (0x208002 the application
// folder, 0x18001 the uninstall command), empty when there is none.
std::string registered(int32_t which)
{
    char value[300] = {};
    C17_GetSetDelRegister(TAVRO_REG_READ, which, nullptr, value, sizeof value, nullptr, "TAVRO", 0, "demotools", 0);
    return value;
}

TEST(InstallProgram, TheDemoProductInstallsAndUninstalls)
{
    TempRoot root;
    const std::string script = std::string(SETUP_DEMO_SOURCE) + "/sp.sqs";
    const std::string app = root.path() + "/opt/TAVRO/demotools/";
    const std::string user = root.path() + "/home/.config/TAVRO/demotools/";
    const std::string shortcut = root.path() + "/home/Desktop/TAVRO grantor.desktop";
    ASSERT_EQ(runSetup({"--install", script}), 0);
    for (const char *file : {"grantor", "tavroinfo", "grantor#E.lng", "grantor#C.lng", "README.txt", "install.log"})
        EXPECT_TRUE(fs::exists(app + file)) << file;
    EXPECT_EQ(readFile(app + "grantor"), readFile(std::string(SETUP_DEMO_SOURCE) + "/bin/grantor"));
    EXPECT_NE(readFile(user + "demotools@u.ini").find("User=nobody"), std::string::npos);
    EXPECT_NE(readFile(shortcut).find(app + "grantor"), std::string::npos);
    EXPECT_EQ(registered(0x208002), app);
    EXPECT_NE(registered(0x18001).find("setup /uninstall"), std::string::npos);
    EXPECT_NE(readFile(app + "install.log").find("[2026/12/13] 1.0.0"), std::string::npos);

    // The user changes a setting; an update keeps it.
    std::string ini = readFile(user + "demotools@u.ini");
    writeFile(user + "demotools@u.ini", ini.replace(ini.find("User=nobody"), 11, "User=doctor"));
    ASSERT_EQ(runSetup({"--install", script}), 0);
    EXPECT_NE(readFile(user + "demotools@u.ini").find("User=doctor"), std::string::npos);

    ASSERT_EQ(runSetup({"--install", script, "--uninstall"}), 0);
    EXPECT_FALSE(fs::exists(app));
    EXPECT_FALSE(fs::exists(shortcut));
    EXPECT_FALSE(fs::exists(root.path() + "/opt/TAVRO/_shared"));
    EXPECT_FALSE(fs::exists(root.path() + "/var/lib/TAVRO/demotools"));
    EXPECT_EQ(registered(0x208002), "");
    EXPECT_EQ(registered(0x18001), "");
    EXPECT_NE(readFile(user + "demotools@u.ini").find("User=doctor"), std::string::npos);  // the user's data
    EXPECT_NE(readFile(user + "install.log").find(":: UNINSTALLED"), std::string::npos);
}

}  // namespace
