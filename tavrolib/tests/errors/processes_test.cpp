// The error channel across processes: a run that never closed, programs
// writing their logs at the same time, a full disk. The other programs are
// tavro_errors_helper.
#include "channel_fixture.h"

#include "core/errors/log_files.h"
#include "support/child_process.h"

#include <map>
#include <memory>

namespace {

using namespace tavro::test;
using ErrorProcesses = ChannelTest;
using tavro::errors::kErrorFrame;
using tavro::errors::kFrameEnd;
using tavro::errors::kHangFrame;

std::unique_ptr<ChildProcess> startRun(const std::string &program, int count, const std::string &prefix,
                                       const char *end, int32_t limit = 0x20000)
{
    // The helper receives the program name, the message count, the text prefix, the limit and how
    // to end.
    auto child = std::make_unique<ChildProcess>(
        helperPath("tavro_errors_helper"),
        std::vector<std::string>{"run", program, std::to_string(count), prefix, std::to_string(limit), end});
    // Waiting for "ready" means the child has started its run before the test goes on.
    EXPECT_EQ(child->readLine(), "ready");
    return child;
}

// How often each message text occurs in the lines, after its number.
std::map<std::string, int> textsOf(const std::vector<std::string> &lines)
{
    std::map<std::string, int> texts;
    for (const std::string &line : lines) {
        // Only lines with number 0, which the helper's messages carry, are counted. The text
        // starts 7 characters after the match.
        std::size_t at = line.find("[0000] ");
        if (at != std::string::npos)
            ++texts[line.substr(at + 7)];
    }
    return texts;
}

bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(ErrorProcesses, ARunThatNeverClosedIsMergedAsAHangLog)
{
    // "abandon" ends the helper without closing the channel, so its working file stays and no log
    // is written.
    auto child = startRun("errtest", 3, "hung", "abandon");
    child->sendLine("go");
    EXPECT_EQ(child->readLine(), "done");
    EXPECT_EQ(child->wait(), 0);
    ASSERT_TRUE(fs::exists(workingErr));
    EXPECT_FALSE(fs::exists(unlimitedLog));

    // The next open of the same program finds the abandoned run and merges it into the logs first,
    // framed as a hang, before its own line.
    open(false, 255);
    C16_ErrWatch(2, "next run", 1, 0, 1, 0);
    C16_ErrClose();
    for (const std::string &log : {unlimitedLog, file1}) {
        std::vector<std::string> lines = logLines(log);
        ASSERT_GE(lines.size(), 10u) << log;
        EXPECT_EQ(lines[0], "-");
        EXPECT_EQ(lines[1], kHangFrame);
        EXPECT_TRUE(endsWith(lines[2], "[0000] " + std::string(48, '='))) << lines[2];
        EXPECT_NE(lines[3].find("TAVRO errors test helper"), std::string::npos) << lines[3];
        EXPECT_TRUE(endsWith(lines[3], " / helper build")) << lines[3];
        EXPECT_NE(lines[4].find("tavro_errors_helper run errtest 3 hung"), std::string::npos) << lines[4];
        EXPECT_NE(lines[5].find("[0000] system: "), std::string::npos) << lines[5];
        EXPECT_TRUE(endsWith(lines[6], "[0000] hung0")) << lines[6];
        EXPECT_TRUE(endsWith(lines[8], "[0000] hung2")) << lines[8];
        EXPECT_EQ(lines[9], kFrameEnd);
        EXPECT_EQ(lines.back(), "14:30:05 [0002] next run");
    }
}

// Two programs, or two instances of one program sharing its working files
// and logs, write at the same time and end one after the other.
TEST_F(ErrorProcesses, ProgramsWritingAtOnceLoseNoLine)
{
    constexpr int count = 1500;
    for (const char *second : {"errtest", "errother"}) {
        // Both children are ready before either is told to go, so their writes overlap.
        std::unique_ptr<ChildProcess> children[] = {startRun("errtest", count, "A", "close", 0x100000),
                                                    startRun(second, count, "B", "close", 0x100000)};
        for (auto &child : children)
            child->sendLine("go");
        for (auto &child : children) {
            EXPECT_EQ(child->readLine(), "done");
            EXPECT_EQ(child->wait(), 0);
        }
        // When the second program is "errtest", these paths name the same logs as the first, so
        // both prefixes are counted in one file.
        std::string otherLog = R + "/var/lib/TAVRO/" + second + "/" + second + "@g.log";
        std::string otherFile1 = R + "/var/lib/TAVRO/" + second + "/" + second + "@g.fa1";
        for (const std::string &log : {unlimitedLog, file1, otherLog, otherFile1}) {
            std::string text = readFile(log);
            // No hang frame means no run was taken for abandoned. Every file ends with a complete
            // line.
            EXPECT_EQ(text.find(std::string(kHangFrame)), std::string::npos) << log;
            EXPECT_TRUE(text.empty() || endsWith(text, "\r\n")) << log;
        }
        std::map<std::string, int> texts = textsOf(logLines(unlimitedLog));
        std::map<std::string, int> otherTexts = textsOf(logLines(otherLog));
        // Each text must occur exactly once: a line is neither lost nor written twice while the
        // processes share the files.
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(texts["A" + std::to_string(i)], 1) << second << " A" << i;
            EXPECT_EQ(otherTexts["B" + std::to_string(i)], 1) << second << " B" << i;
        }
        EXPECT_FALSE(fs::exists(workingLog));
        // The folder is cleared so the second pass starts without the first pass's logs.
        fs::remove_all(R + "/var/lib/TAVRO");
    }
}

// An instance ends its error run while another still writes the shared
// working files: the lines stay until the last run ends, which takes them
// all to the logs, framed as an error run.
TEST_F(ErrorProcesses, TheLastRunToEndMergesTheLinesOfAll)
{
    auto child = startRun("errtest", 2, "other", "close");
    open(false, 255);
    C16_ErrWatch(2, "bad", 8, 0, 1, 0);
    // The child's run is still open, so this error run stays in the working log and the logs are
    // not written yet.
    C16_ErrClose();
    EXPECT_FALSE(fs::exists(unlimitedLog));
    EXPECT_TRUE(fs::exists(workingLog));

    // The child's close is the last to end. It takes both runs into the logs as one error run.
    child->sendLine("go");
    EXPECT_EQ(child->readLine(), "done");
    EXPECT_EQ(child->wait(), 0);
    for (const std::string &log : {unlimitedLog, file1}) {
        std::vector<std::string> lines = logLines(log);
        ASSERT_GE(lines.size(), 4u) << log;
        EXPECT_EQ(lines[1], kErrorFrame) << log;
        EXPECT_TRUE(contains(lines, "<B>ERROR 2024/03/05 14:30:05 [0002] bad</B>")) << log;
        std::map<std::string, int> texts = textsOf(lines);
        EXPECT_EQ(texts["other0"], 1) << log;
        EXPECT_EQ(texts["other1"], 1) << log;
        EXPECT_EQ(lines.back(), kFrameEnd) << log;
    }
    EXPECT_FALSE(fs::exists(workingLog));
}

TEST_F(ErrorProcesses, AFullDiskKeepsTheListAndCrashesNothing)
{
    // The helper writes until its disk is full and reports 400 before exiting normally. The log
    // stays within the 4096 limit and begins with a run's "-" line.
    ChildProcess child(helperPath("tavro_errors_helper"), {"full", "4096", "400"});
    EXPECT_EQ(child.readLine(), "400");
    EXPECT_EQ(child.wait(), 0);
    const std::string log = R + "/var/lib/TAVRO/fulldisk/fulldisk@g.log";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_LE(fs::file_size(log), 4096u);
    EXPECT_EQ(readFile(log).substr(0, 3), "-\r\n");
}

}  // namespace
