// `setup --install` as a real child process: an installation killed with
// SIGKILL at random moments leaves every file old or new and completes when
// run again, a chain of phases that comes back to one already run stops
// with an error, one whose files a failing disk did not keep fails, and the
// demo product installs (with its shortcuts) and uninstalls, leaving the
// registry store as it was.
#include "failing_disk.h"
#include "support/child_process.h"
#include "support/desktop_entries.h"
#include "support/registry_walk.h"
#include "support/temp_root.h"
#include "support/test_files.h"

#include "tavrolib/c17_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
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

// The exit code of `setup` with `args` (its output discarded), or -1 when it
// has not ended within `seconds`: it is killed then.
int runSetupWithin(const std::vector<std::string> &args, int seconds)
{
    std::vector<char *> argv{const_cast<char *>(SETUP_PROGRAM)};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(SETUP_PROGRAM, argv.data());
        ::_exit(127);
    }
    if (child < 0)
        return -2;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return -1;
        }
        ::usleep(20000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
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

TEST(InstallProgram, APhaseChainThatComesBackStops)
{
    const std::string properties = "sSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"\")\r\n"
                                   "sCreateFolderFile[APPLICATION](Int_RET,Str_00)\r\n";
    // Each phase adds its letter to the file "ran" in the application folder.
    auto phase = [](const char *name, const char *next) {
        return std::string("#function(") + name + ")\r\nSaveString(Int_RET,Str_00,\"" + name[0] +
               "\",1)\r\nsSetNextPhaseFunction(\"" + next + "\")\r\nreturn()\r\n";
    };
    struct Case {
        const char *what;
        std::string phases;
        int exitCode;
        std::string ran, chain;  // the phases' letters; the chain reported, empty for none
    } const cases[] = {
        {"names itself", phase("InstallControls", "InstallControls"), 1, "I", "InstallControls -> InstallControls"},
        {"names itself by a shorter name", phase("InstallControls", "Install"), 1, "I",
         "InstallControls -> InstallControls"},
        {"two phases in a cycle", phase("InstallControls", "Alpha") + phase("Alpha", "Beta") + phase("Beta", "Alpha"),
         1, "IAB", "InstallControls -> Alpha -> Beta -> Alpha"},
        {"each phase once", phase("InstallControls", "Alpha") + phase("Alpha", "Beta") + phase("Beta", ""), 0, "IAB",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        const std::string app = root.path() + "/opt/TAVRO/demo/";
        std::string script = c.phases;
        // The first phase names the product and the file before it writes.
        script.insert(script.find("SaveString"), properties + "StrAdd(Int_RET,Str_00,\"ran\")\r\n");
        writeFile(root.path() + "/source/sp.txt", script + "// end\r\n");
        EXPECT_EQ(runSetupWithin({"--install", root.path() + "/source/sp.txt", "--plain"}, 60), c.exitCode);
        EXPECT_EQ(readFile(app + "ran"), c.ran);
        std::string log = readFile(app + "install.log");
        if (c.chain.empty())
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find(" E: The phase chain " + c.chain + " comes back to a phase already run"),
                      std::string::npos)
                << log;
    }
}

// A disk that fails under the copies: each command that wrote to it says it
// failed, the install log names the folder whose flush failed, and
// `setup --install` does not say the installation succeeded.
TEST(InstallProgram, AFlushThatFailsFailsTheInstallation)
{
    TempRoot root;
    tavro::setup::test::FailingDisk disk(root.path() + "/failing");
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const std::string source = root.path() + "/source/", app = root.path() + "/opt/TAVRO/demo/";
    // Three times the room behind the disk, in each command.
    for (int n = 0; n < 6; ++n) {
        writeFile(source + "bin/f" + std::to_string(n), content("new", n).append(4 << 20, 'x'));
        writeFile(source + "tree/sub/f" + std::to_string(n), content("new", n).append(4 << 20, 'y'));
    }
    struct Case {
        const char *command;
        std::string statement;
        std::string target;
    } const cases[] = {
        {"sInstallFiles", "sInstallFiles(Int_00,\"bin\",\"*\",Str_00)", disk.path() + "/files/"},
        {"XCopy",
         "SetString(Str_01,Str_InstallFromPath)\r\nStrAdd(Int_RET,Str_01,\"tree/\")\r\n"
         "XCopy(Int_00,Str_01,Str_00,0)",
         disk.path() + "/tree/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        fs::remove(app + "install.log");
        writeFile(source + "sp.txt", "#function(InstallControls)\r\n"
                                     "sSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"\")\r\n"
                                     "sCreateFolderFile[APPLICATION](Int_RET,Str_00)\r\n"
                                     "SetString(Str_00,\"" + c.target + "\")\r\n" +
                                         c.statement + "\r\nShowMessage(\"result \",Int_00)\r\nreturn()\r\n// end\r\n");
        ChildProcess setup(SETUP_PROGRAM, {"--install", source + "sp.txt", "--plain"});
        std::string output;
        for (std::string line = setup.readLine(); !line.empty(); line = setup.readLine())
            output += line + "\n";
        EXPECT_EQ(setup.wait(), 1) << output;
        const std::size_t result = output.find("message: result ");
        ASSERT_NE(result, std::string::npos) << output;
        const long value = std::strtol(output.c_str() + result + 16, nullptr, 10);
        if (std::string(c.command) == "XCopy")
            EXPECT_TRUE(value & 8) << output;
        else
            EXPECT_EQ(value, -1) << output;
        const std::string log = readFile(app + "install.log");
        EXPECT_NE(log.find(" E: "), std::string::npos) << log;
        EXPECT_NE(log.find("did not all reach the disk"), std::string::npos) << log;
        EXPECT_NE(log.find(disk.path()), std::string::npos) << log;
    }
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
    const std::string menuEntry = root.path() + "/home/.local/share/applications/TAVRO grantor.desktop";
    const std::vector<std::string> storeBefore = tavro::test::registryStore();
    ASSERT_EQ(runSetup({"--install", script}), 0);
    for (const char *file : {"grantor", "tavroinfo", "grantor#E.lng", "grantor#C.lng", "README.txt", "install.log"})
        EXPECT_TRUE(fs::exists(app + file)) << file;
    EXPECT_EQ(readFile(app + "grantor"), readFile(std::string(SETUP_DEMO_SOURCE) + "/bin/grantor"));
    EXPECT_NE(readFile(user + "demotools@u.ini").find("User=nobody"), std::string::npos);
    // grantor opens its window: the entries pass no switches.
    EXPECT_EQ(readFile(shortcut).find("/action:"), std::string::npos);
    // On the desktop and in the applications menu: entries desktops start.
    // The icon they name is installed with the product.
    for (const std::string &entry : {shortcut, menuEntry}) {
        EXPECT_NE(readFile(entry).find("\nExec=\"" + app + "grantor\"\n"), std::string::npos) << readFile(entry);
        EXPECT_NE(readFile(entry).find("\nIcon=" + app + "grantor.svg\n"), std::string::npos) << readFile(entry);
        EXPECT_TRUE(fs::is_regular_file(app + "grantor.svg"));
        EXPECT_EQ(fs::status(entry).permissions(), fs::perms(0755)) << entry;
        if (auto complaints = tavro::test::desktopEntryComplaints(entry)) {
            EXPECT_EQ(*complaints, "") << entry;
        }
    }
    EXPECT_EQ(registered(0x208002), app);
    EXPECT_NE(tavro::test::registryStore(), storeBefore);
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
    EXPECT_FALSE(fs::exists(menuEntry));
    EXPECT_FALSE(fs::exists(root.path() + "/opt/TAVRO/_shared"));
    EXPECT_FALSE(fs::exists(root.path() + "/var/lib/TAVRO/demotools"));
    // Nothing of the product is left in the registry store.
    EXPECT_EQ(tavro::test::registryStore(), storeBefore);
    EXPECT_NE(readFile(user + "demotools@u.ini").find("User=doctor"), std::string::npos);  // the user's data
    EXPECT_NE(readFile(user + "install.log").find(":: UNINSTALLED"), std::string::npos);
}

}  // namespace
