// Routing of messages to the list and the logs, line formats and stamps,
// the set-once log settings, the debug switches and odd numbers.
#include "channel_fixture.h"

#include "core/errors/log_files.h"

namespace {

using namespace tavro::test;
using ErrorChannel = ChannelTest;
using tavro::errors::kErrorFrame;
using tavro::errors::kFrameEnd;

TEST_F(ErrorChannel, AnErrorFramesTheWholeRun)
{
    open(true, 0);  // no log takes level 1 or 8
    // Nothing logs "before": no log takes level 1, and when the level-8 message later makes this
    // an error run, lines written before it are not taken back into the logs.
    C16_ErrWatch(10, "before", 1, 0, 1, 0);
    // Level 8 writes its line bold, with the word ERROR and the full date, even though no log mask
    // takes it.
    C16_ErrWatch(12, "text", 8, 0, 1, 0);
    // Moving the clock one second lets the test tell the "after" line apart, since every earlier
    // line was stamped 14:30:05.
    setNow(20240305, 143006);
    C16_ErrWatch(14, "after", 1, 0, 1, 0);
    C16_ErrClose();

    // The unlimited log and the first file of the two-file log each receive the same framed run.
    for (const std::string &log : {unlimitedLog, file1}) {
        std::vector<std::string> lines = logLines(log);
        ASSERT_GE(lines.size(), 4u) << log;
        // Each run in a log starts with a "-" line; an error run then carries the frame line and
        // ends with the frame end.
        EXPECT_EQ(lines[0], "-");
        EXPECT_EQ(lines[1], kErrorFrame);
        EXPECT_EQ(lines.back(), kFrameEnd);
        EXPECT_TRUE(contains(lines, "<B>ERROR 2024/03/05 14:30:05 [0012] text</B>")) << log;
        // Once the run is an error run every line goes to the logs.
        EXPECT_TRUE(contains(lines, "14:30:06 [0014] after")) << log;
        EXPECT_FALSE(contains(lines, "14:30:05 [0010] before")) << log;
    }
    // Closing merges the working files into the logs and removes them.
    EXPECT_FALSE(fs::exists(workingErr));
    EXPECT_FALSE(fs::exists(workingLog));

    // The next run without errors is appended without frames.
    open(false, 255);
    // The second run has no error, so its line follows the frame end of the first run, and no
    // second frame is added.
    C16_ErrWatch(16, "calm", 1, 0, 1, 0);
    C16_ErrClose();
    std::vector<std::string> lines = logLines(file1);
    EXPECT_EQ(lines.back(), "14:30:06 [0016] calm");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(kErrorFrame)), 1);
}

TEST_F(ErrorChannel, AlarmAndFatalWordsAndLevel64)
{
    open(false, 0);
    C16_ErrWatch(2, "alarm", 16, 0, 0, 0);
    C16_ErrWatch(4, "fatal", 32, 0, 0, 0);
    // Number -2 prints no "[nnnn]" part, and level 64 gets the time only, without the bold word
    // and date.
    C16_ErrWatch(-2, "no number", 64, 0, 0, 0);
    C16_ErrClose();
    std::vector<std::string> lines = logLines(unlimitedLog);
    EXPECT_TRUE(contains(lines, "<B>ALARM 2024/03/05 14:30:05 [0002] alarm</B>"));
    EXPECT_TRUE(contains(lines, "<B>ERROR 2024/03/05 14:30:05 [0004] fatal</B>"));
    EXPECT_TRUE(contains(lines, "14:30:05 no number"));
}

TEST_F(ErrorChannel, StampsOfTheListAndTheLogs)
{
    open(true, 255);
    setNow(20240305, 235958);
    // Each case sets the list's stamp through C16_ErrModeList and the message's stamp through
    // C16_ErrWatch's fourth argument. The richer of the two wins: 1 gives the time and 2 the date
    // and time.
    struct {
        int32_t listMode, messageMode;
        const char *list;
    } cases[] = {
        {0, 0, "[0020] m"},
        {1, 0, "23:59:58 [0020] m"},
        {0, 1, "23:59:58 [0020] m"},
        {2, 0, "2024/03/05 23:59:58 [0020] m"},
        {0, 2, "2024/03/05 23:59:58 [0020] m"},
    };
    for (const auto &c : cases) {
        // Resetting the list first leaves exactly one line per case to compare.
        C16_ErrResetListString();
        C16_ErrModeList(255, c.listMode);
        C16_ErrWatch(20, "m", 1, c.messageMode, 1, 0);
        EXPECT_EQ(listLines(), std::vector<std::string>{c.list}) << c.listMode << " " << c.messageMode;
    }
    // The logs give the date on the first line of a day only.
    setNow(20240306, 1);
    C16_ErrWatch(22, "new day", 1, 0, 1, 0);
    C16_ErrWatch(24, "same day", 1, C16_ERR_DATETIME, 1, 0);
    C16_ErrClose();
    std::vector<std::string> lines = logLines(file1);
    ASSERT_GE(lines.size(), 3u);
    // The last of the five list cases asked for the date, yet its log line holds only the time:
    // the logs keep their own stamping, separate from the list's.
    EXPECT_EQ(lines[lines.size() - 3], "23:59:58 [0020] m");
    EXPECT_EQ(lines[lines.size() - 2], "2024/03/06 00:00:01 [0022] new day");
    EXPECT_EQ(lines.back(), "00:00:01 [0024] same day");
}

TEST_F(ErrorChannel, ListTextsAndDroppedMessages)
{
    open(true, 255);
    C16_ErrResetListString();
    C16_ErrWatch(12, "text", 1, 0, 1, 0);
    C16_ErrWatch(-2, "unnumbered", 1, 0, 1, 0);
    C16_ErrWatch(-2, "", 1, 0, 1, 0);                      // empty without a number: dropped
    C16_ErrWatch(14, nullptr, 1, 0, 1, 0);                 // null is the empty text
    // 301 characters is one too many, so the text becomes "..."; 300 characters, on the next line,
    // is kept whole.
    C16_ErrWatch(16, std::string(301, 'x').c_str(), 1, 0, 1, 0);
    C16_ErrWatch(18, std::string(300, 'y').c_str(), 1, 0, 1, 0);
    // A fifth argument of 0 drops the message unless a mode forces an output. The next line forces
    // the list with C16_ERR_LIST.
    C16_ErrWatch(20, "not enabled", 1, 0, 0, 0);
    C16_ErrWatch(22, "forced", 1, C16_ERR_LIST, 0, 0);
    C16_ErrWatch(24, "debug", 1, C16_ERR_DEBUG | C16_ERR_LIST, 1, 0);  // no debug switch: dropped
    // The unnumbered text has no prefix, and the null text still gets its "[0014] " with the
    // trailing space.
    EXPECT_EQ(listLines(), (std::vector<std::string>{"[0012] text", "unnumbered", "[0014] ", "[0016] ...",
                                                     "[0018] " + std::string(300, 'y'), "[0022] forced"}));
    char small[8];
    // A size of 7 copies 7 characters and returns 7. The buffer holds 8, leaving room for the
    // terminator.
    EXPECT_EQ(C16_ErrCopyListString(small, 7), 7);
    EXPECT_STREQ(small, "[0012] ");
    C16_ErrResetListString();
    EXPECT_TRUE(listLines().empty());
}

TEST_F(ErrorChannel, OddNumbersNeverReachListOrLogs)
{
    open(true, 255);
    // Mask 255 and mode 0 put the number but no stamp on the current indicator line. This gives
    // "[0002] even" below.
    C16_ErrModeWinMsg(0, 0, 255, 0);
    C16_ErrWatch(2, "even", 4, 0, 1, 0);
    EXPECT_STREQ(C16_ErrRetStrPtr(0), "[0002] even");
    // Odd numbers, positive or negative, are dropped even at level 32 with the list and both logs
    // forced.
    for (int32_t number : {1, 13, -1, -13})
        C16_ErrWatch(number, "odd", 32, C16_ERR_LIST | C16_ERR_UNLIM | C16_ERR_TWOFILE, 1, 0);
    EXPECT_STREQ(C16_ErrRetStrPtr(0), "");  // the indicator is refreshed with an empty line
    EXPECT_EQ(listLines(), std::vector<std::string>{"[0002] even"});
    C16_ErrClose();
    std::string log = readFile(unlimitedLog);
    EXPECT_EQ(log.find("odd"), std::string::npos);
    // Level 32 on an odd number does not turn the run into an error run either.
    EXPECT_EQ(log.find(std::string(kErrorFrame)), std::string::npos);
}

TEST_F(ErrorChannel, LogSettingsHoldUntilTheNextOpen)
{
    C16_ErrModeLogFileUnlim("A", 255, 1, 0);  // closed: nothing changes
    // C16_ErrOpen2(0) starts with the unlimited log off and the two-file log on.
    C16_ErrOpen2(0);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_UNLIM), 0);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_TWOFILE), 1);  // on by default
    // Only the first call for each log counts until the next open. Afterwards the unlimited log
    // has no name and stays off, and the two-file log has ended up off.
    C16_ErrModeLogFileUnlim(nullptr, 255, 1, 0);
    C16_ErrModeLogFileUnlim("A", 255, 1, 0);
    C16_ErrModeLog2FilesLimit("A", nullptr, 10, 255, 1, 0);
    C16_ErrModeLog2FilesLimit("A", "A", 10, 255, 1, 0);
    EXPECT_STREQ(C16_ErrGetLogFileUnlim(), "");
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_UNLIM), 0);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_TWOFILE), 0);
    C16_ErrOpen2(1);  // open already: nothing changes
    // The list stays off because the second open was ignored.
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_LIST), 0);
    C16_ErrClose();

    // C16_ErrOpen2(1) turns the list and the dialog on from the start.
    C16_ErrOpen2(1);
    C16_ErrModeLogFileUnlim("any name", 255, 1, 0);
    // The path returned is the fixture's unlimited log, not the name that was passed.
    EXPECT_EQ(C16_ErrGetLogFileUnlim(), unlimitedLog);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_LIST), 1);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_DIALOG), 1);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_WINMSG), 0);
    // 1023 leaves the window-message output off; 1024 is the first number that turns it on.
    C16_ErrModeWinMsg(7, 1023, 60, 0);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_WINMSG), 0);
    C16_ErrModeWinMsg(7, 1024, 60, 0);
    EXPECT_EQ(C16_ErrIsModeActive(C16_ERR_WINMSG), 1);
    // A mode bit the channel does not know reports 0.
    EXPECT_EQ(C16_ErrIsModeActive(0x1234), 0);
    EXPECT_EQ(C16_ErrModeDialog(0, 0, "Continue", 1, 300, 120), 8);
    EXPECT_EQ(C16_ErrModeDialog(0, 0, std::string(40, 'b').c_str(), 1, 0, 0), 32);
    EXPECT_EQ(C16_ErrModeDialog(0, 0, nullptr, 1, 0, 0), 2);
}

TEST_F(ErrorChannel, LogNamesOutsideThePathSystem)
{
    // With empty path settings, the logs are placed beside the program file set next.
    tavro::pathsys::restore(tavro::pathsys::Settings{});
    const std::string exe = R + "/apps/tool";
    fs::create_directories(R + "/apps");
    C04_SetApplicationPathFile(exe.c_str());
    C16_ErrOpen2(0);
    C16_ErrModeLogFileUnlim("A", 255, 1, 0);
    C16_LogProgramInfo(nullptr, nullptr, nullptr);
    C16_ErrWatch(2, "beside the program", 1, 0, 1, 0);
    // While the run is open, its working file sits next to the program, under the program's name
    // with "log.$log" appended.
    EXPECT_TRUE(fs::exists(exe + "log.$log"));
    C16_ErrClose();
    C04_SetApplicationPathFile("");
    // After closing, the unlimited log is the program's name plus "@.log" and the first two-file
    // log its name plus ".fa1".
    EXPECT_TRUE(contains(logLines(exe + "@.log"), "14:30:05 [0002] beside the program"));
    EXPECT_TRUE(contains(logLines(exe + ".fa1"), "14:30:05 [0002] beside the program"));
}

// Each row: the command line, and whether a level-1 message that no mask
// takes and a debug message reach both logs, and the list's stamp.
TEST_F(ErrorChannel, DebugSwitches)
{
    struct {
        const char *commandLine;
        bool logged;
        const char *listLine;
    } cases[] = {
        {"", false, "14:30:05 [0030] quiet"},
        {"/debug", true, "14:30:05 [0030] quiet"},
        {"/x /debug2", true, "2024/03/05 14:30:05 [0030] quiet"},
        {"/debug3", true, "14:30:05 [0030] quiet"},
    };
    for (const auto &c : cases) {
        // Each case sets the command line before opening. The channel is opened with a log mask of
        // 0, so only a debug switch lets these lines into the logs.
        C00_CmdLineInit(c.commandLine, 0);
        open(true, 0);
        C16_ErrResetListString();
        // List mode 1 stamps the time. "/debug2" also adds the date, while "/debug" and "/debug3"
        // do not.
        C16_ErrModeList(0, 1);
        // C16_ERR_LIST forces the list although the message is not enabled. The debug messages do
        // not reach the list in any case.
        C16_ErrWatch(30, "quiet", 1, C16_ERR_LIST, 0, 0);
        C16_ErrWatch(32, "detail", 1, C16_ERR_DEBUG, 0, 0);
        C16_ErrWatch(-2, "unnumbered detail", 1, C16_ERR_DEBUG, 0, 0);
        EXPECT_EQ(listLines(), std::vector<std::string>{c.listLine}) << c.commandLine;
        C16_ErrClose();
        for (const std::string &log : {unlimitedLog, file1}) {
            std::vector<std::string> lines = logLines(log);
            EXPECT_EQ(contains(lines, "14:30:05 [0030] quiet"), c.logged) << c.commandLine << " " << log;
            // With a switch, debug lines reach the logs even though they are not enabled, marked
            // "[d0032]", or "[d]" when unnumbered.
            EXPECT_EQ(contains(lines, "14:30:05 [d0032] detail"), c.logged) << c.commandLine << " " << log;
            EXPECT_EQ(contains(lines, "14:30:05 [d] unnumbered detail"), c.logged) << c.commandLine << " " << log;
        }
        // Removing both logs lets each case start with empty files.
        fs::remove(unlimitedLog);
        fs::remove(file1);
    }
}

TEST_F(ErrorChannel, NothingHappensWhileClosed)
{
    // While the channel is closed, messages, program info, refresh and close neither create
    // folders nor write files.
    C16_ErrWatch(2, "closed", 8, C16_ERR_UNLIM | C16_ERR_TWOFILE, 1, 0);
    C16_LogProgramInfo("x", nullptr, nullptr);
    C16_ErrRefreshLogs();
    C16_ErrClose();
    EXPECT_FALSE(fs::exists(workingFolder));
    EXPECT_FALSE(fs::exists(logFolder));
}

TEST_F(ErrorChannel, RefreshMovesTheRunToTheLogsWithoutFrames)
{
    open(false, 255);
    C16_ErrWatch(2, "bad", 8, 0, 1, 0);
    // The refresh moves the run into the logs at once and removes the working log. The error line
    // is written without any frame.
    C16_ErrRefreshLogs();
    EXPECT_FALSE(fs::exists(workingLog));
    std::vector<std::string> lines = logLines(unlimitedLog);
    EXPECT_EQ(lines.back(), "<B>ERROR 2024/03/05 14:30:05 [0002] bad</B>");
    EXPECT_FALSE(contains(lines, std::string(kErrorFrame)));
    // A new run, without errors so far.
    C16_ErrWatch(4, "good", 1, 0, 1, 0);
    C16_ErrClose();
    lines = logLines(unlimitedLog);
    EXPECT_EQ(lines.back(), "14:30:05 [0004] good");
    EXPECT_FALSE(contains(lines, std::string(kErrorFrame)));
}

}  // namespace
