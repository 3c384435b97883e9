// Program starts (RunAndWait on real child processes, finished and
// abandoned), the restart latch of ExitWindows with its continuation
// shortcut and the recorded dry run of the power function, and loading
// scrambled scripts.
#include "script_fixture.h"

#include "script/loading.h"
#include "script/script_key.h"

#include "support/scoped_env.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c18_buffers.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace tavro::setup::test {
namespace {

using tavro::test::readFile;
using tavro::test::writeFile;

// Script lines that put the command line sh -c "<command>" into Str_00 (a
// quoted script text holds no quotes and no ';').
std::string shellCommand(const std::string &command)
{
    return "SetString(Str_00,\"sh -c \")\r\nStrAddChar(Int_RET,Str_00,34)\r\nStrAdd(Int_RET,Str_00,\"" + command +
           "\")\r\nStrAddChar(Int_RET,Str_00,34)\r\n";
}

TEST_F(ScriptTest, RunAndWaitWaitsForARealChild)
{
    // The child writes its marker only after a pause: it is there afterwards
    // only when the command waited for the child's end.
    const std::string late = path("late");
    const std::string marker = path("ran");
    run(shellCommand("sleep 0.3 && touch " + late) + "RunAndWait(Int_00,Str_00)\r\n"
        "RunAndWait(Int_01,\"touch " + marker + "\",0)");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(i("Int_01"), 1);
    EXPECT_TRUE(fs::exists(late));
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(script.state(), 0);
    // Minimised and restored for the first, not for the second.
    EXPECT_EQ(host.controls, (std::vector<int32_t>{100000, 110000}));
    EXPECT_GE(host.processed, 4);
}

TEST_F(ScriptTest, RunAndWaitIsAbandonedWhenTheStateIsSet)
{
    const std::string late = path("late");
    int polls = 0;
    host.onMessages = [&] {
        if (++polls <= 3) {
            EXPECT_EQ(script.state(), -1);
        }
        if (polls == 3)
            script.setState(1);
    };
    run(shellCommand("sleep 2 && touch " + late + " 2>/dev/null") + "RunAndWait(Int_00,Str_00)\r\nSetInt(Int_01,1)");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(i("Int_01"), 1);
    EXPECT_FALSE(fs::exists(late));  // given up before the child ended
    EXPECT_EQ(script.state(), 1);    // a positive state stays until the next run
}

TEST_F(ScriptTest, RunAndWaitStateTwoEndsTheRun)
{
    host.onMessages = [&] { if (script.state() < 0) script.setState(2); };
    run("RunAndWait(Int_00,\"sleep 3\")\r\nSetInt(Int_01,1)");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(i("Int_01"), 0);
    EXPECT_EQ(script.run(), nullptr);
}

TEST_F(ScriptTest, RunAndWaitOfAMissingProgram)
{
    run("RunAndWait(Int_00,\"/no/such/program\",0)");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(script.state(), 0);
}

class ExitWindowsTest : public ScriptTest {
protected:
    ExitWindowsTest()
    {
        env.set("TAVRO_POWER_DRY_RUN", "1");
        fs::create_directories(C11_GetSpecialFolders(1004));
    }
    std::string startup(const std::string &name) const { return std::string(C11_GetSpecialFolders(1004)) + name; }
    tavro::test::ScopedEnv env;
};

TEST_F(ExitWindowsTest, RestartsOnlyAfterTheLatchIsCleared)
{
    ASSERT_TRUE(open("SetString(Str_AppShortName,\"demo\")\r\nSetString(Str_AppFullName,\"Demo program\")\r\n"
                     "SetInt(Int_00,-5)\r\nExitWindows(Int_00,10,*)\r\nSetInt(Int_01,Int_00)\r\n"
                     "ExitWindows(Int_00,0)\r\nExitWindows(Int_00,10,*)\r\n"
                     "ExitWindows(Int_02,500,\"/opt/TAVRO/demo/setup\",\"/x\",0)"));
    const std::string link = startup("$inst_demo.desktop");
    EXPECT_TRUE(script.restartLatch());
    script.run();
    EXPECT_EQ(i("Int_01"), -5);  // nothing happened while the latch was set
    EXPECT_FALSE(script.restartLatch());
    EXPECT_EQ(i("Int_00"), 1);  // the recorded dry run counts as done
    EXPECT_EQ(i("Int_02"), 1);
    std::string entry = readFile(link);
    ASSERT_FALSE(entry.empty());
    EXPECT_NE(entry.find("Comment=Demo program"), std::string::npos);
    // The last form replaced it: another program, the phase 0 taken as 1.
    EXPECT_EQ(std::string(C11_GetShortcutStrings(link.c_str(), C11_SHORTCUT_TARGET)), "/opt/TAVRO/demo/setup");
    std::string arguments = C11_GetShortcutStrings(link.c_str(), C11_SHORTCUT_ARGUMENTS);
    EXPECT_EQ(arguments.rfind("/qqq /$i:1 /lang:", 0), 0u) << arguments;
    EXPECT_EQ(arguments.substr(arguments.size() - 2), "/x");
    // The dry run recorded exactly one restart.
    fs::path runtime;
    for (const auto &item : fs::recursive_directory_iterator(root.path()))
        if (item.path().filename() == "power-requests.log")
            runtime = item.path();
    ASSERT_FALSE(runtime.empty());
    std::string log = readFile(runtime.string());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("10"), std::string::npos);
}

TEST_F(ExitWindowsTest, ShortcutWithoutParametersAndClearing)
{
    run("SetString(Str_AppShortName,\"demo\")\r\nExitWindows(Int_00,0)\r\nExitWindows(Int_00,500,*)");
    const std::string link = startup("$inst_demo.desktop");
    EXPECT_EQ(i("Int_00"), 1);
    ASSERT_TRUE(fs::exists(link));
    EXPECT_EQ(std::string(C11_GetShortcutStrings(link.c_str(), C11_SHORTCUT_ARGUMENTS)), "");
    EXPECT_FALSE(std::string(C11_GetShortcutStrings(link.c_str(), C11_SHORTCUT_TARGET)).empty());
    script.setRestartLatch(true);
    run("SetString(Str_AppShortName,\"demo\")\r\nExitWindows(Int_00,0)");
    EXPECT_FALSE(fs::exists(link));
    EXPECT_FALSE(script.restartLatch());
}

// ---- Loading -------------------------------------------------------------

TEST_F(ScriptTest, ScrambledScriptsLoadAndTheDevelopmentConversionWritesThem)
{
    const std::string plain = writeFile(path("app/dev.txt"), "#function(Init)\r\nSetInt(Int_00,7)\r\nreturn()\r\n12345");
    const std::string folder = path("app/");
    tavro::test::ScopedEnv env;
    C00_CmdLineInit("/sfile:my.sqs />dev.txt", 0);
    int32_t slot = LoadInstallScript(folder.c_str());
    ASSERT_NE(slot, 0);
    std::string scrambled = readFile(path("app/my.sqs"));
    EXPECT_EQ(scrambled.size(), readFile(plain).size());
    EXPECT_EQ(scrambled.find("#function"), std::string::npos);
    ASSERT_TRUE(openRaw(std::string(static_cast<const char *>(C18_GetBufferPtr(slot)),
                                    static_cast<size_t>(C18_GetBufferSize(slot)))));
    C18_CloseBuffer(slot);
    runOpen("Init");
    EXPECT_EQ(i("Int_00"), 7);
    // Without "/>" the scrambled file is read as it is; "sp.sqs" by default.
    C00_CmdLineInit("", 0);
    ASSERT_TRUE(ScrambleScriptFile(plain.c_str(), path("app/sp.sqs").c_str()));
    slot = LoadInstallScript(folder.c_str());
    ASSERT_NE(slot, 0);
    EXPECT_EQ(std::string(static_cast<const char *>(C18_GetBufferPtr(slot)), 15), "#function(Init)");
    C18_CloseBuffer(slot);
    EXPECT_EQ(LoadInstallScript(path("nowhere/").c_str()), 0);
}

// tavroscramble's kind 3 without a key writes what the installer reads.
TEST_F(ScriptTest, TheScramblingToolSharesTheScriptKey)
{
    const std::string plain = writeFile(path("plain.txt"), "#function(Init)\r\nSetInt(Int_00,3)\r\n12345");
    fs::create_directories(path("app"));
    tavro::test::ScopedEnv env;
    env.unset("TAVRO_SCRAMBLE_KEY");
    env.unset("TAVRO_SCRIPT_KEY");
    std::string command = std::string("'") + TAVRO_SCRAMBLE_TOOL + "' 3 '" + plain + "' '" + path("app/sp.sqs") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    C00_CmdLineInit("", 0);
    int32_t slot = LoadInstallScript(path("app/").c_str());
    ASSERT_NE(slot, 0);
    EXPECT_EQ(std::string(static_cast<const char *>(C18_GetBufferPtr(slot)), 15), "#function(Init)");
    C18_CloseBuffer(slot);
    // Another key setting reads it as something else.
    env.set("TAVRO_SCRIPT_KEY", "another key");
    slot = LoadInstallScript(path("app/").c_str());
    EXPECT_NE(std::string(static_cast<const char *>(C18_GetBufferPtr(slot)), 15), "#function(Init)");
    C18_CloseBuffer(slot);
}

}  // namespace
}  // namespace tavro::setup::test
