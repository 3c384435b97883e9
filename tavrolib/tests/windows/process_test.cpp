// Command-line words and processes: what is started, and what it reports.
#include "platform/process.h"
#include "support/temp_root.h"
#include "support/test_files.h"
#include "workplace/appcontrol/command_words.h"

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
    // Spaces and tabs separate words. Quotes group words and may sit inside one ("a\"b c\"d" gives
    // "ab cd"). An empty pair gives an empty word, and an open quote runs to the end. Shell signs
    // such as ;, |, $() and backticks stay plain words. Backslashes become slashes in the first
    // word only.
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
    // false exits with 1. The code is read twice because it must stay known after the child has
    // been reaped.
    pid_t done = spawnProcess({"false"});
    ASSERT_NE(done, 0);
    EXPECT_TRUE(waitForProcessEnd(done, std::chrono::seconds(10)));
    EXPECT_EQ(processExitCode(done), 1);
    EXPECT_EQ(processExitCode(done), 1);  // kept once reaped
    EXPECT_FALSE(processRunning(done));

    // A running child reports kStillActive and a nonzero start time.
    pid_t sleeper = spawnProcess({"sleep", "30"});
    ASSERT_NE(sleeper, 0);
    EXPECT_TRUE(processRunning(sleeper));
    EXPECT_EQ(processExitCode(sleeper), kStillActive);
    EXPECT_NE(processStartTime(sleeper), 0u);
    EXPECT_FALSE(waitForProcessEnd(sleeper, std::chrono::milliseconds(50)));
    // The child ends by signal 9, so its code is 128 + 9 = 137. Once it is gone its start time
    // reads 0.
    EXPECT_TRUE(terminateProcess(sleeper));
    EXPECT_TRUE(waitForProcessEnd(sleeper, std::chrono::seconds(10)));
    EXPECT_EQ(processExitCode(sleeper), 128 + 9);
    EXPECT_EQ(processStartTime(sleeper), 0u);

    // This process is no child of itself, but because it is alive its code is still kStillActive.
    EXPECT_EQ(processExitCode(getpid()), kStillActive);  // not our child, but alive
}

// Waiting for a child gives how it ended: an exit status or a signal, and
// nothing for a process that is no child of ours.
TEST(Processes, WaitForTheirEnd)
{
    struct Case {
        Words words;
        int32_t exitCode;
        int signal;
    } const cases[] = {
        {{"sh", "-c", "exit 3"}, 3, 0},
        {{"true"}, 0, 0},
        {{"sh", "-c", "kill -TERM $$"}, 0, 15},
    };
    // In the TERM case the shell kills itself, so end holds exit code 0 and signal 15, while
    // processExitCode gives 128 + 15 = 143.
    for (const Case &c : cases) {
        pid_t child = spawnProcess(c.words);
        ASSERT_NE(child, 0);
        std::optional<ProcessEnd> end = waitForExit(child);
        ASSERT_TRUE(end) << c.words.back();
        EXPECT_EQ(end->exitCode, c.exitCode) << c.words.back();
        EXPECT_EQ(end->signal, c.signal) << c.words.back();
        // The one-number code folds both cases: a signal gives 128 plus its number, otherwise the
        // exit code.
        EXPECT_EQ(processExitCode(child), c.signal ? 128 + c.signal : c.exitCode);
    }
    // waitForProcessEnd reaps this child first, yet each later waitForExit still gives the kept
    // code 4.
    pid_t reaped = spawnProcess({"sh", "-c", "exit 4"});
    ASSERT_TRUE(waitForProcessEnd(reaped, std::chrono::seconds(10)));
    ASSERT_TRUE(waitForExit(reaped));
    EXPECT_EQ(waitForExit(reaped)->exitCode, 4);  // reaped before, its code kept
    // The parent and pid 0 are no children of this process, so there is nothing to wait for.
    EXPECT_FALSE(waitForExit(getppid()));
    EXPECT_FALSE(waitForExit(0));
}

TEST(Processes, StartOnlyWhatExists)
{
    // An empty word list, an unknown name, a missing absolute path and a missing working folder
    // all make the start fail with 0.
    EXPECT_EQ(spawnProcess({}), 0);
    EXPECT_EQ(spawnProcess({"tavro-no-such-program"}), 0);
    EXPECT_EQ(spawnProcess({"/no/such/program"}), 0);
    SpawnOptions elsewhere;
    elsewhere.folder = "/no/such/folder";
    EXPECT_EQ(spawnProcess({"true"}, elsewhere), 0);
    EXPECT_EQ(findProgram("tavro-no-such-program"), "");
    // A name with a slash is not searched for. A relative one is made absolute against the current
    // folder, and an absolute one comes back unchanged. A bare name that is found comes back
    // absolute.
    EXPECT_EQ(findProgram("relative/x"), std::filesystem::current_path().string() + "/relative/x");
    EXPECT_EQ(findProgram("/abs/x"), "/abs/x");
    EXPECT_TRUE(findProgram("sh").starts_with('/'));
}

// The output goes to a new file only: a file or link already there is
// never written or followed, and the start fails.
TEST(Processes, WriteTheirOutputToANewFileWithTheirOwnEnvironment)
{
    tavro::test::TempRoot root;
    const std::string out = root.path() + "/out.txt";
    SpawnOptions options;
    options.outputFile = out;
    // The value with a space checks that entries are passed whole. ${TAVRO_ROOT:+root} prints root
    // only if that variable is inherited from this process, so the given entries are added to the
    // environment rather than replacing it.
    options.environment = {"TAVRO_PROCESS_TEST=one two", "LC_ALL=C.UTF-8"};
    pid_t pid = spawnProcess({"sh", "-c", "echo \"$TAVRO_PROCESS_TEST|$LC_ALL|${TAVRO_ROOT:+root}\""}, options);
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(waitForProcessEnd(pid, std::chrono::seconds(30)));
    EXPECT_EQ(processExitCode(pid), 0);
    EXPECT_EQ(tavro::test::readFile(out), "one two|C.UTF-8|root\n");  // ours kept, given ones set
    // The new output file is readable and writable by its owner only, with no other permission
    // bits.
    EXPECT_EQ(std::filesystem::status(out).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const std::string target = tavro::test::writeFile(root.path() + "/target.txt", "kept");
    std::filesystem::create_symlink(target, root.path() + "/planted");
    // Both the existing output file and a symlink to target make the start fail. Both files keep
    // their earlier content.
    for (const std::string &name : {out, root.path() + "/planted"}) {
        options.outputFile = name;
        EXPECT_EQ(spawnProcess({"echo", "overwritten"}, options), 0) << name;
    }
    EXPECT_EQ(tavro::test::readFile(target), "kept");
    EXPECT_EQ(tavro::test::readFile(out), "one two|C.UTF-8|root\n");
}

}  // namespace
