// Command-line words and processes: what is started, and what it reports.
#include "platform/process.h"
#include "workplace/command_words.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace tavro::platform;
using tavro::workplace::commandWords;
using Words = std::vector<std::string>;

TEST(CommandWords, SplitsTheWayTheSuiteQuotes)
{
    struct Case {
        const char *line;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"prog a  b\tc", {"prog", "a", "b", "c"}},
        {"\"my prog\" \"two words\" x", {"my prog", "two words", "x"}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \"\" end", {"prog", "", "end"}},
        {"prog \"open to the end", {"prog", "open to the end"}},
        {"prog ; rm -rf x | cat $(id) `id` && >out", {"prog", ";", "rm", "-rf", "x", "|", "cat", "$(id)", "`id`", "&&", ">out"}},
        {"C:\\Tools\\run.exe a\\b", {"C:/Tools/run.exe", "a\\b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(commandWords(c.line), c.words) << c.line;
}

TEST(Processes, ReportExitCodesOfTheirChildren)
{
    pid_t done = spawnProcess({"false"});
    ASSERT_NE(done, 0);
    EXPECT_TRUE(waitForProcessEnd(done, std::chrono::seconds(10)));
    EXPECT_EQ(processExitCode(done), 1);
    EXPECT_EQ(processExitCode(done), 1);  // kept once reaped
    EXPECT_FALSE(processRunning(done));

    pid_t sleeper = spawnProcess({"sleep", "30"});
    ASSERT_NE(sleeper, 0);
    EXPECT_TRUE(processRunning(sleeper));
    EXPECT_EQ(processExitCode(sleeper), kStillActive);
    EXPECT_NE(processStartTime(sleeper), 0u);
    EXPECT_FALSE(waitForProcessEnd(sleeper, std::chrono::milliseconds(50)));
    EXPECT_TRUE(terminateProcess(sleeper));
    EXPECT_TRUE(waitForProcessEnd(sleeper, std::chrono::seconds(10)));
    EXPECT_EQ(processExitCode(sleeper), 128 + 9);
    EXPECT_EQ(processStartTime(sleeper), 0u);

    EXPECT_EQ(processExitCode(getpid()), kStillActive);  // not our child, but alive
}

TEST(Processes, StartOnlyWhatExists)
{
    EXPECT_EQ(spawnProcess({}), 0);
    EXPECT_EQ(spawnProcess({"tavro-no-such-program"}), 0);
    EXPECT_EQ(spawnProcess({"/no/such/program"}), 0);
    EXPECT_EQ(spawnProcess({"true"}, {"/no/such/folder", false}), 0);
    EXPECT_EQ(findProgram("tavro-no-such-program"), "");
    EXPECT_EQ(findProgram("relative/x"), std::filesystem::current_path().string() + "/relative/x");
    EXPECT_EQ(findProgram("/abs/x"), "/abs/x");
    EXPECT_TRUE(findProgram("sh").starts_with('/'));
}

}  // namespace
