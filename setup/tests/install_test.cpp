// The install runner on real files in a temporary root: the variables and
// phases, files with version rules, folders made and removed, settings
// merged, the install log, plug-ins, and the failures it reports.
#include "install_fixture.h"

#include "files/version_files.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavro::setup::test {
namespace {

using tavro::test::asText;
using tavro::test::elfLibrary;
using tavro::test::readFile;
using tavro::test::writeFile;

// Moves the file's modification time `seconds` into the past; the version-rule cases use it to
// make the source or the target the newer one by time.
void setAge(const std::string &file, int seconds)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

TEST_F(InstallTest, VariablesAreBoundInTheirOrder)
{
    // Only opened, not run, so the counts, names and capacities checked next are those the runner
    // binds at open.
    ASSERT_TRUE(open("#function(Init)\r\nSetInt(Int_Variant,72)\r\nreturn()"));
    const Script &script = runner.script();
    // The runner binds 21 integer and 47 string variables, and each list is checked at both ends
    // by index.
    ASSERT_EQ(script.intVarCount(), 21);
    ASSERT_EQ(script.strVarCount(), 47);
    EXPECT_STREQ(script.intVarAt(12).name, "Int_MultiLanguageOnOff");
    EXPECT_STREQ(script.intVarAt(20).name, "Int_RestartMode");
    EXPECT_STREQ(script.strVarAt(1).name, "Str_NEXT_PHASE");
    EXPECT_STREQ(script.strVarAt(46).name, "Str_Parameters");
    // Int_SingleLanguage starts out as the character '?'.
    EXPECT_EQ(i("Int_SingleLanguage"), '?');
    // Str_InstallFromPath is the source folder that the fixture's application path points into,
    // with its trailing slash.
    EXPECT_EQ(s("Str_InstallFromPath"), source(""));
    EXPECT_EQ(script.strCapacity("Str_ExePath"), 260);
    EXPECT_EQ(script.strCapacity("Str_00"), 1005);
    // Bound: the script's change is the runner's value at once.
    ASSERT_EQ(InstallRunnerRun(runner, "Init"), 1);
    EXPECT_EQ(runner.integer(Int::Variant), 72);
    // The backup name is a folder name, used further on as a prefix of paths in the application
    // and user folders.
    EXPECT_TRUE(std::string(runner.backupName()).ends_with("/"));
}

TEST_F(InstallTest, PhasesChainThroughTheNextPhase)
{
    // Three functions: the first names Second, Second names a function that does not exist, and
    // Other is never named.
    ASSERT_TRUE(open("#function(InstallControls)\r\nsSetNextPhaseFunction(\"Second\")\r\nreturn()\r\n"
                     "#function(Second)\r\nSetInt(Int_00,2)\r\nsSetNextPhaseFunction(\"Missing\")\r\nreturn()\r\n"
                     "#function(Other)\r\nSetInt(Int_01,1)\r\nreturn()"));
    EXPECT_EQ(InstallRunnerRun(runner, "InstallControls"), 1);
    EXPECT_EQ(s("Str_NEXT_PHASE"), "Second");
    // A null name runs the function that Str_NEXT_PHASE names.
    EXPECT_EQ(InstallRunnerRun(runner, nullptr), 1);
    EXPECT_EQ(i("Int_00"), 2);
    EXPECT_EQ(InstallRunnerRun(runner, nullptr), 0);  // names no function: the installation ends
    // Other did not run, so an unknown next phase does not fall through to the function that
    // follows it.
    EXPECT_EQ(i("Int_01"), 0);
    // An empty name also ends the installation and returns 0.
    EXPECT_EQ(InstallRunnerRun(runner, ""), 0);
}

TEST_F(InstallTest, ARestartContinuesAtItsPhase)
{
    // The start-up shortcut of "ExitWindows" starts the installer with the phase.
    C00_CmdLineInit("/qqq /$i:2 /lang:E", 0);
    // Int_RestartMode is taken from the command line at open, since it keeps its value after the
    // command line is cleared; clearing it keeps the restart switch out of later tests.
    ASSERT_TRUE(open("#function(InstallControls)\r\nif(Int_RestartMode==2)\r\n"
                     "sSetNextPhaseFunction(\"AfterRestart\")\r\nreturn()\r\n"
                     "#function(AfterRestart)\r\nSetInt(Int_00,1)\r\nreturn()"));
    C00_CmdLineInit("", 0);
    EXPECT_EQ(runner.integer(Int::RestartMode), 2);
    EXPECT_EQ(InstallRunnerRun(runner, "InstallControls"), 1);
    // The second run executes AfterRestart, which is named only because Int_RestartMode is 2.
    EXPECT_EQ(InstallRunnerRun(runner, nullptr), 1);
    EXPECT_EQ(i("Int_00"), 1);
}

TEST_F(InstallTest, PropertiesFillThePathVariables)
{
    // sGetFolderFile[USER_CONFIG] writes the user INI file's full path to Str_00;
    // sCreateFolderFile[SHARED] creates the shared folder, sets Int_00 to 1 and puts the folder in
    // Str_01.
    run("sGetFolderFile[USER_CONFIG](Str_00,1,\"\",\"\",\"\")\r\nsCreateFolderFile[SHARED](Int_00,Str_01)");
    EXPECT_EQ(s("Str_ExePath"), app());
    EXPECT_EQ(s("Str_ExeBakPath"), app(runner.backupName()));
    EXPECT_EQ(s("Str_SharedPath"), path("opt/TAVRO/_shared/"));
    EXPECT_EQ(s("Str_UserIniPath"), path("home/.config/TAVRO/demo/"));
    EXPECT_EQ(s("Str_00"), path("home/.config/TAVRO/demo/demo@u.ini"));
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(s("Str_01"), path("opt/TAVRO/_shared/"));
    // Creating the shared folder also leaves a marker named after the vendor and product; another
    // product's marker is what keeps the shared folder in UninstallLeavesOtherProgramsAlone.
    EXPECT_TRUE(fs::exists(path("opt/TAVRO/_shared/@_TAVRO_demo.dax")));
}

// The size of what an installation copies: the source's own files and the
// named folders' trees, in MB rounded up; a folder that is not there counts
// nothing.
TEST_F(InstallTest, TheSourceSizeCountsTheNamedFolders)
{
    // The source's top holds the 1 MB script; bin holds one byte and docs/deep 1 MB.
    writeFile(source("sp.sqs"), std::string(1 << 20, 's'));
    writeFile(source("bin/a"), "1");
    writeFile(source("docs/deep/b"), std::string(1 << 20, 'b'));
    // As traced here, "" alone counts sp.sqs's 1 MB, giving 1; adding bin makes 1 MB and 1 byte,
    // rounded up to 2; "bin" with "docs" gives 1 byte and 1 MB, also 2; a missing folder gives 0.
    run("sGetSourceSize(Int_00,\"\")\r\nsGetSourceSize(Int_01,\"\",\"bin\")\r\n"
        "sGetSourceSize(Int_02,\"bin\",\"docs\")\r\nsGetSourceSize(Int_03,\"missing\")");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(i("Int_01"), 2);
    EXPECT_EQ(i("Int_02"), 2);
    EXPECT_EQ(i("Int_03"), 0);
}

// The uninstaller goes where its marker lists it and nowhere else: an
// installation source without the marker, and a file the uninstaller did
// not put in its folder, stay.
TEST_F(InstallTest, TheUninstallerIsRemovedOnlyWhereItsMarkerIs)
{
    // The source holds the script, the texts file and a bin folder; C04_SetApplicationPathFile
    // makes "setup" in it the application file.
    writeFile(source("sp.sqs"), "script");
    writeFile(source("setup.mls"), "texts");
    writeFile(source("bin/grantor"), "program");
    C04_SetApplicationPathFile(source("setup").c_str());
    // An unreachable destination gives 0 and a real one 1; removing it from the source, which has
    // no marker, gives 1000 and leaves the source files in place.
    run("sInstallUninstaller(Int_00,\"/proc/nowhere/x/\")\r\n"
        "SetString(Str_00,\"" + path("uninstall/demo/") + "\")\r\n"
        "sInstallUninstaller(Int_01,Str_00)\r\n"
        "sUninstallUninstaller(Int_02,Str_InstallFromPath)");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(i("Int_01"), 1);
    EXPECT_EQ(i("Int_02"), 1000);
    EXPECT_TRUE(fs::exists(source("sp.sqs")) && fs::exists(source("setup.mls")));
    // The marker lists the copied names one per line, and bin is not among them.
    EXPECT_EQ(readFile(path("uninstall/demo/_u.dax")), "setup\nsp.sqs\nsetup.mls\n");
    EXPECT_EQ(readFile(path("uninstall/demo/sp.sqs")), "script");
    EXPECT_FALSE(fs::exists(path("uninstall/demo/bin")));

    // A file the uninstaller did not put there makes removal give 0: the listed files go, but the
    // user's file and so the folder stay.
    writeFile(path("uninstall/demo/mine.txt"), "the user's");
    run("SetString(Str_00,\"" + path("uninstall/demo/") + "\")\r\nsUninstallUninstaller(Int_00,Str_00)");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(readFile(path("uninstall/demo/mine.txt")), "the user's");
    EXPECT_FALSE(fs::exists(path("uninstall/demo/setup")));

    // Once only the listed files are left, removal gives 1 and takes the folder as well.
    run("SetString(Str_00,\"" + path("uninstall/demo/") + "\")\r\nsInstallUninstaller(Int_00,Str_00)");
    fs::remove(path("uninstall/demo/mine.txt"));
    run("SetString(Str_00,\"" + path("uninstall/demo/") + "\")\r\nsUninstallUninstaller(Int_00,Str_00)");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_FALSE(fs::exists(path("uninstall")));  // its empty parent goes too
}

TEST_F(InstallTest, FilesFollowTheVersionRules)
{
    std::string v1 = asText(elfLibrary({1, 0, 0, 0})), v2 = asText(elfLibrary({2, 0, 0, 0}));
    struct Case {
        const char *what;
        std::string source, target;
        int sourceAge, targetAge;
        const char *command;
        // The value Int_00 must hold: 1 when the source is installed, -3 when a rule keeps the
        // target, -1 when [nw] keeps it. The ages are seconds before now, and the last argument of
        // sInstallFiles picks the rule.
        int32_t result;
    } cases[] = {
        {"newer version replaces", v2, v1, 100, 0, "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath,1)", 1},
        {"older version is kept out", v1, v2, 0, 100, "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath,1)", -3},
        {"equal version goes", v1, v1 + "", 0, 0, "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath,1)", 1},
        {"newer time replaces", "new", "old", 0, 100, "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath,2)", 1},
        {"older time is kept out", "new", "old", 100, 0, "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath,2)", -3},
        {"default rule: equal version, older time", v2, v2 + "x", 100, 0,
         "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)", -3},
        {"default rule: older version, newer time", v1, v2, 0, 100, "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)", -3},
        {"no rule overwrites", "new", "old", 100, 0, "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath,0)", 1},
        {"[nw] keeps without rule", "new", "old", 0, 100, "sInstallFiles[nw](Int_00,\"bin\",\"*\",Str_ExePath,0)", -1},
        {"[nw] yields to a rule", "new", "old", 0, 100, "sInstallFiles[nw|arw](Int_00,\"bin\",\"*\",Str_ExePath,3)", 1},
    };
    // Each case rewrites both files and both times, so no case depends on the one before.
    for (const Case &c : cases) {
        writeFile(source("bin/lib.so"), c.source);
        writeFile(app("lib.so"), c.target);
        setAge(source("bin/lib.so"), c.sourceAge);
        setAge(app("lib.so"), c.targetAge);
        run(c.command);
        EXPECT_EQ(i("Int_00"), c.result) << c.what;
        // The target holds the source's bytes exactly when the result is positive; otherwise it is
        // untouched.
        EXPECT_EQ(readFile(app("lib.so")), c.result > 0 ? c.source : c.target) << c.what;
        EXPECT_EQ(installLog().find(" E: "), std::string::npos) << c.what;  // refusals by rule are no failures
    }
    // A mask that matches nothing still counts as success.
    run("sInstallFiles(Int_00,\"bin\",\"*.dll\",Str_ExePath)");
    EXPECT_EQ(i("Int_00"), 1);  // nothing matched
}

TEST_F(InstallTest, FailuresAreReportedAndLeaveNoHalfFile)
{
    // A read-only target, a symlink to a path that does not exist and a file where a folder must
    // be created set up three different failures.
    fs::create_directories(app());
    writeFile(source("bin/a.txt"), "new");
    writeFile(app("a.txt"), "old");
    setAge(app("a.txt"), 100);
    ::chmod(app("a.txt").c_str(), 0444);
    fs::create_symlink(path("nowhere"), source("bin/gone"));  // a source that vanished
    writeFile(path("blocker"), "a file where a folder should be");
    // The last command shows that the script continues after each failed one.
    run("sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)\r\n"
        "sInstallFiles(Int_01,\"missing\",\"*\",Str_ExePath)\r\n"
        "SetString(Str_00,\"" + path("blocker/sub/") + "\")\r\n"
        "sInstallFiles(Int_02,\"bin\",\"*\",Str_00)\r\n"
        "SetInt(Int_03,7)");
    // -1 reports a file that could not be installed; the read-only target keeps its old content.
    EXPECT_EQ(i("Int_00"), -1);
    EXPECT_EQ(readFile(app("a.txt")), "old");
    // A missing source folder and a target folder that cannot be created both give 0.
    EXPECT_EQ(i("Int_01"), 0);
    EXPECT_EQ(i("Int_02"), 0);
    EXPECT_EQ(i("Int_03"), 7);  // the script went on
    std::string log = installLog();
    EXPECT_NE(log.find(" E: " + app("a.txt") + " is read-only"), std::string::npos) << log;
    EXPECT_NE(log.find(source("bin/gone") + " was not installed as " + app("gone") + ": the source file is gone"),
              std::string::npos)
        << log;
    // The dangling link is not copied, neither as a link nor as an empty file.
    EXPECT_FALSE(fs::exists(app("gone")));
    EXPECT_NE(log.find("source folder " + source("missing/") + " is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("folder " + path("blocker/sub/") + " cannot be created"), std::string::npos) << log;
}

TEST_F(InstallTest, AFullDiskLeavesTheOldFile)
{
    // In the child, RLIMIT_FSIZE caps every file it writes at 64 KiB, so the 5-byte a.txt fits and
    // the 1 MiB big.bin cannot be written; SIGXFSZ is ignored so the write fails with an error
    // instead of killing the child.
    fs::create_directories(app());
    // The disk "fills" after the first file: the second one's room is taken
    // from what the first check found, and its write still fails cleanly.
    writeFile(source("bin/a.txt"), "small");
    writeFile(source("bin/big.bin"), std::string(1 << 20, 'n'));
    writeFile(app("big.bin"), "old");
    setAge(app("big.bin"), 100);
    // Opened in the parent; the child runs its own copy of the opened runner, and its result comes
    // back only through the exit code.
    ASSERT_TRUE(open("#function(Main)\r\n" + std::string(kProperties) +
                     "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)\r\nreturn()"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        InstallRunnerRun(runner, "Main");
        // Exit code 0 means the child's Int_00 was -1.
        _exit(runner.script().getInt("Int_00") == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(app("big.bin")), "old");
    EXPECT_EQ(readFile(app("a.txt")), "small");
    for (const auto &entry : fs::directory_iterator(app()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".~")) << entry.path();
    EXPECT_NE(installLog().find("big.bin could not be written"), std::string::npos) << installLog();
}

TEST_F(InstallTest, ASecondInstallReplacesARunningProgram)
{
    // /bin/sleep serves as a real program; rule 0, which the version cases show overwrites,
    // installs it first.
    std::string program = readFile("/bin/sleep");
    writeFile(source("bin/sleeper"), program);
    run("sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath,0)");
    ASSERT_EQ(i("Int_00"), 1);
    ::chmod(app("sleeper").c_str(), 0755);
    // The child runs the installed copy for 30 seconds while the file is replaced.
    pid_t running = fork();
    if (running == 0) {
        execl(app("sleeper").c_str(), "sleeper", "30", static_cast<char *>(nullptr));
        _exit(127);
    }
    ASSERT_GT(running, 0);
    writeFile(source("bin/sleeper"), program + "build 2");  // trailing bytes: still a program, newer
    // The default rule applies here, and a running program's file does not stop the replacement.
    run("sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(readFile(app("sleeper")), program + "build 2");
    EXPECT_EQ(::kill(running, 0), 0);  // the running copy runs on from the old file
    ::kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
}

TEST_F(InstallTest, MergesKeepTheUsersValuesAndAddNewKeys)
{
    // The user's file already has Left=5 and its own [Mine] section; the source has Left=100 and a
    // new key, Top=7.
    std::string userIni = path("home/.config/TAVRO/demo/demo@u.ini");
    writeFile(userIni, "[Window]\r\nLeft=5\r\n[Mine]\r\nColour=red\r\n");
    writeFile(source("config/demo.ini"), "[Window]\r\nLeft=100\r\nTop=7\r\n");
    writeFile(source("config/demo.dfx"), "[PCREQ]\r\nRamKB=8000\r\n");
    // 19 bytes with a NUL inside the key on the second line; the length is given because the
    // literal would otherwise end at the NUL.
    writeFile(source("config/broken.ini"), std::string("[Window]\r\nLeft\0=1\r\n", 19));
    fs::create_directories(app());
    run("sSuperInstall(Int_00,\"\",\"\",\"\",\"\",\"\",\"\",\"config\",90)");
    EXPECT_EQ(i("Int_00") & 0x80, 0x80);  // the definition files merged whole
    std::string merged = readFile(userIni);
    // The user's value wins over the source's, new keys are added, and the user's own section
    // stays.
    EXPECT_NE(merged.find("Left=5"), std::string::npos) << merged;
    EXPECT_NE(merged.find("Top=7"), std::string::npos) << merged;
    EXPECT_NE(merged.find("Colour=red"), std::string::npos) << merged;
    EXPECT_NE(readFile(path("home/.config/TAVRO/demo/demo@u.dfx")).find("RamKB=8000"), std::string::npos);
    // A file that is no INI file is not installed at all.
    EXPECT_FALSE(fs::exists(path("home/.config/TAVRO/demo/broken@u.ini")));
    EXPECT_NE(installLog().find("broken.ini is no INI file (line 2)"), std::string::npos) << installLog();

    // An update: back the user's file up, install the new one over it, merge
    // the user's values back.
    writeFile(source("user/demo@u.ini"), "[Window]\r\nLeft=200\r\nWidth=640\r\n");
    // The backup comes first because rule 0 overwrites the user's file; the merge then brings
    // Left=5 back into the new file, which keeps its new key Width=640.
    run("sBackupOldFiles(Int_00,Str_UserIniPath,\"*.ini\")\r\n"
        "sInstallFiles(Int_01,\"user\",\"*.ini\",Str_UserIniPath,0)\r\n"
        "sMergeIniFiles(Int_02,Str_UserIniPath,\"*.ini\")");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(i("Int_01"), 1);
    EXPECT_EQ(i("Int_02"), 0);
    merged = readFile(userIni);
    EXPECT_NE(merged.find("Left=5"), std::string::npos) << merged;
    EXPECT_NE(merged.find("Width=640"), std::string::npos) << merged;
    EXPECT_NE(merged.find("Colour=red"), std::string::npos) << merged;
    EXPECT_TRUE(fs::exists(path("home/.config/TAVRO/demo/") + runner.backupName() + "demo@u.ini"));
}

TEST_F(InstallTest, BackupOfAnEmptyFolderMakesNothing)
{
    fs::create_directories(path("home/.config/TAVRO/demo"));
    // With no file matching the mask the backup gives 0 and creates no backup folder.
    run("sBackupOldFiles(Int_00,Str_UserIniPath,\"*.ini\")");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_FALSE(fs::exists(path("home/.config/TAVRO/demo/") + runner.backupName()));
}

TEST_F(InstallTest, TreeCopyShowsProgress)
{
    // Four one-byte files in a subfolder of docs.
    for (int n = 0; n < 4; ++n)
        writeFile(source("docs/sub/f" + std::to_string(n)), "x");
    run("sSetProgress(20)\r\nSetString(Str_00,Str_InstallFromPath)\r\nStrAdd(Int_RET,Str_00,\"docs/\")\r\n"
        "XCopy(Int_00,Str_00,Str_ExePath,60)\r\nXCopy(Int_01,Str_00,Str_ExePath,10)");
    EXPECT_TRUE(i("Int_00") & 2);
    EXPECT_TRUE(fs::exists(app("sub/f3")));
    // The host sees the initial 20 and at least two values from the copies; the last one lies
    // above 20 and at most at the first copy's 60, and the runner's own value stays at the 20 set
    // by sSetProgress.
    ASSERT_GE(host.progress.size(), 3u);
    EXPECT_EQ(host.progress.front(), 20);
    EXPECT_GT(host.progress.back(), 20);
    EXPECT_LE(host.progress.back(), 60);
    EXPECT_EQ(runner.progress(), 20);
}

// A killed tree copy leaves replacement files in the folders it wrote to;
// the next one removes them, but not one that another program writes now.
TEST_F(InstallTest, ATreeCopyRemovesWhatAKilledOneLeft)
{
    // Two leftover replacement files, one at the top and one below, dated 100 seconds back, and a
    // third dated an hour ahead, which stands for a file another program is writing now.
    writeFile(source("docs/f0"), "new");
    writeFile(source("docs/sub/f1"), "new");
    const std::string left = app(".~tavroAbc123"), leftBelow = app("sub/.~tavroDef456"),
                      writing = app("sub/.~tavroGhi789");
    for (const std::string &file : {left, leftBelow, writing})
        writeFile(file, "half");
    setAge(left, 100);
    setAge(leftBelow, 100);
    // Dated in the future, so it counts as recent and must stay.
    fs::last_write_time(writing, fs::file_time_type::clock::now() + std::chrono::hours(1));
    run("SetString(Str_00,Str_InstallFromPath)\r\nStrAdd(Int_RET,Str_00,\"docs/\")\r\n"
        "XCopy(Int_00,Str_00,Str_ExePath,0)");
    EXPECT_TRUE(i("Int_00") & 2);
    EXPECT_EQ(readFile(app("sub/f1")), "new");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(leftBelow));
    EXPECT_TRUE(fs::exists(writing));
}

// The script is in the library's code page, the disk in UTF-8: files with
// Czech names are installed under the names the user reads, by a mask that
// the script writes in its own code page, and by a tree copy.
TEST_F(InstallTest, CzechNamesAreInstalledAsTheyRead)
{
    writeFile(source("bin/Zpráva č.1.txt"), "report");
    writeFile(source("bin/other.txt"), "other");
    writeFile(source("docs/Návod/Čtěte.txt"), "read me");
    // The mask's non-ASCII letter is written as a byte in the script's code page, so the match
    // needs the names converted; other.txt must not match, and XCopy carries the Czech folder and
    // file names over.
    run("sInstallFiles(Int_00,\"bin\",\"Zpr\xE1va*\",Str_ExePath)\r\n"
        "SetString(Str_00,Str_InstallFromPath)\r\nStrAdd(Int_RET,Str_00,\"docs/\")\r\n"
        "XCopy(Int_01,Str_00,Str_ExePath,10)");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(readFile(app("Zpráva č.1.txt")), "report");
    EXPECT_FALSE(fs::exists(app("other.txt")));
    EXPECT_EQ(readFile(app("Návod/Čtěte.txt")), "read me");
}

TEST_F(InstallTest, UninstallLeavesOtherProgramsAlone)
{
    // Another product's marker and files, in the shared folder and in its own application folder.
    writeFile(path("opt/TAVRO/_shared/@_TAVRO_other.dax"), "Install Date: 1");
    writeFile(path("opt/TAVRO/_shared/other.dat"), "theirs");
    writeFile(path("opt/TAVRO/other/other.exe"), "theirs");
    writeFile(source("bin/demo"), "ours");
    // The demo's folders are created and a file installed, then each kind is uninstalled;
    // AllFolders comes last.
    run("sCreateFolderFile[APPLICATION](Int_RET,Str_00)\r\nsCreateFolderFile[SHARED](Int_RET,Str_00)\r\n"
        "sInstallFiles(Int_RET,\"bin\",\"*\",Str_ExePath)\r\n"
        "sUninstall[APPLICATION](Int_00)\r\nsUninstall[SHARED](Int_01)\r\nsUninstall[USER_CONFIG](Int_02)\r\n"
        "sUninstall[AllFolders](Int_03)");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(i("Int_01"), 999);   // kept for the other program
    EXPECT_EQ(i("Int_02"), 1000);  // was not there
    EXPECT_EQ(i("Int_03"), 1000);
    EXPECT_FALSE(fs::exists(app()));
    // The demo's own marker is removed even though the shared folder stays.
    EXPECT_FALSE(fs::exists(path("opt/TAVRO/_shared/@_TAVRO_demo.dax")));
    EXPECT_EQ(readFile(path("opt/TAVRO/_shared/other.dat")), "theirs");
    EXPECT_EQ(readFile(path("opt/TAVRO/other/other.exe")), "theirs");
}

TEST_F(InstallTest, UninstallReportsAFileThatStays)
{
    writeFile(source("bin/demo"), "ours");
    run("sInstallFiles(Int_RET,\"bin\",\"*\",Str_ExePath)");
    // An immutable file cannot be deleted, not even by root.
    std::string lock = "chattr +i '" + app("demo") + "' 2>/dev/null";
    // Skipped where chattr fails, e.g. without the privilege or on a file system without the
    // attribute.
    if (std::system(lock.c_str()) != 0)
        GTEST_SKIP() << "no immutable files here";
    run("sUninstall[APPLICATION](Int_00)");
    // The flag is cleared before the checks, so the temporary root can still be removed if they
    // fail.
    std::system(("chattr -i '" + app("demo") + "'").c_str());
    // 999: the folder stays, and the log names the file that kept it.
    EXPECT_EQ(i("Int_00"), 999);
    EXPECT_NE(installLog().find("The folder " + app() + " was not removed; still there: " + app("demo")),
              std::string::npos)
        << installLog();
}

TEST_F(InstallTest, InstallLogEntries)
{
    fs::create_directories(app());
    // The host's version text: a line starting with "built" supplies the bracketed date and the
    // version written to the log.
    host.version = "Demo\r\nbuilt 2010/10/07 9.7.1\r\nmore";
    run("SetInt(Int_ProductNr,12)\r\nsWriteToLogInstall(Str_ExePath,\"\")\r\nsWriteToLogInstall(\"/\",\"x.log\")\r\n"
        "sWriteToLogUninstall(Str_ExePath,\"\")");
    std::string log = installLog();
    // The continuation lines of a log entry are indented by 32 spaces.
    std::string indent(32, ' ');
    // date time, " I: ", the product entry ("-": no product list here)
    EXPECT_EQ(log.substr(19, 7), " I: -\r\n") << log;
    EXPECT_NE(log.find(indent + app() + "\r\n" + indent + "[2010/10/07] 9.7.1\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" U: " + app() + " :: UNINSTALLED\r\n"), std::string::npos) << log;
    // The write that names "/" and x.log creates no file there.
    EXPECT_FALSE(fs::exists("/x.log"));

    host.version = "no date";
    fs::remove(app("install.log"));
    run("sWriteToLogInstall(Str_ExePath,\"\")");
    log = installLog();
    // Without a "built" line the entry is two lines long.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(InstallTest, PlugInsAreCalledInOrder)
{
    // The test plug-in records the calls it gets in the file that TAVRO_TEST_PLUGIN_LOG names.
    std::string log = path("plugin.log");
    setenv("TAVRO_TEST_PLUGIN_LOG", log.c_str(), 1);
    // With no p*.dll in the source, the sequencer gives 0 and leaves Str_RET untouched.
    run("SetString(Str_RET,\"unchanged\")\r\nsPlugInSequencer(Int_00,Str_InstallFromPath,\"p\")");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(s("Str_RET"), "unchanged");

    fs::create_directories(source(""));
    // p00.dll and p07.dll are the test plug-in, p03.dll is not a shared object.
    fs::copy_file(SETUP_TEST_PLUGIN, source("p00.dll"));
    fs::copy_file(SETUP_TEST_PLUGIN, source("p07.dll"));
    writeFile(source("p03.dll"), "no shared object");
    fs::create_directories(app());
    run("SetString(Str_P0,\"param\")\r\nsPlugInSequencer(Int_00,Str_InstallFromPath,\"p\")\r\n"
        "sPlugIn(Int_01,Str_InstallFromPath,\"p03.dll\")\r\n"
        "s29PlugInOpen(Int_02,\"\")");
    unsetenv("TAVRO_TEST_PLUGIN_LOG");
    EXPECT_EQ(i("Int_00"), 42);
    EXPECT_EQ(s("Str_RET"), "done");
    EXPECT_EQ(i("Int_01"), 0);
    EXPECT_EQ(i("Int_02"), 0);
    EXPECT_NE(installLog().find("p03.dll is no installer plug-in"), std::string::npos) << installLog();
    std::string calls = readFile(log);
    // Lines of the form number:text in call order: p00.dll's path, Str_P0's value, then the
    // product's names as sSetApplicationProperties gave them.
    std::string expected = "0:" + source("p00.dll") + "\n10:param\n11:\n12:\n100:TAVRO\n101:demo\n102:Demo\n";
    EXPECT_EQ(calls.substr(0, expected.size()), expected);
    EXPECT_NE(calls.find("105:" + app() + "\n"), std::string::npos);
    // p07.dll's calls follow p00.dll's last lines directly, so p03.dll contributed no calls in
    // between.
    EXPECT_NE(calls.find("113:\n1000:\n1001:\n0:" + source("p07.dll")), std::string::npos) << calls;
}

TEST_F(InstallTest, ScriptLinesAndUnknownCommands)
{
    // sErrWatch_INFO does not reach the host; the other three commands go to its window,
    // ExitApplication closes it once and ends the phase, so SetInt never runs.
    run("sErrWatch_INFO(5,Str_00)\r\nsSetLabelText(\"x\")\r\nsUninstall[NOSUCHKIND](Int_00)\r\nExitApplication()\r\n"
        "SetInt(Int_01,1)");
    EXPECT_EQ(host.window, (std::vector<std::string>{"sSetLabelText", "sUninstall[NOSUCHKIND]", "ExitApplication"}));
    EXPECT_EQ(host.closed, 1);
    EXPECT_EQ(i("Int_01"), 0);  // the phase ended with the terminate flag
    // The terminate flag is reset so that it does not carry into later tests.
    C00_ApplicationTerminateFlag(0);
}

}  // namespace
}  // namespace tavro::setup::test
