// The log files: the two-file log's turns, read-only and vanishing files,
// folders that cannot be made.
#include "channel_fixture.h"

#include "core/errors/logs.h"

#include <chrono>
#include <thread>

namespace {

using namespace tavro::test;
using ErrorLogFiles = ChannelTest;

TEST_F(ErrorLogFiles, TwoFileLogTurnsToTheOtherFileBeyondItsLimit)
{
    constexpr int32_t limit = 1000;
    const std::string old = "-\r\nolder\r\n";
    struct {
        int newer;            // the file written last
        std::size_t size;     // its size
        int written;          // the file the run goes to
    } cases[] = {{1, limit, 1}, {1, limit + 1, 2}, {2, limit + 1, 1}, {2, 10, 2}};
    for (const auto &c : cases) {
        const std::string &newer = c.newer == 1 ? file1 : file2;
        const std::string &older = c.newer == 1 ? file2 : file1;
        writeFile(older, old);
        fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(1));
        writeFile(newer, std::string(c.size, 'x'));
        open(false, 255, limit);
        C16_ErrWatch(2, "this run", 1, 0, 1, 0);
        C16_ErrClose();

        const std::string &written = c.written == 1 ? file1 : file2;
        const std::string &other = c.written == 1 ? file2 : file1;
        std::vector<std::string> lines = logLines(written);
        EXPECT_EQ(lines.back(), "14:30:05 [0002] this run") << c.newer << " " << c.size;
        if (written == newer) {
            EXPECT_EQ(readFile(other), old) << c.newer << " " << c.size;
        } else {
            EXPECT_EQ(lines.front(), "-") << c.newer << " " << c.size;  // begun afresh
            EXPECT_EQ(readFile(other), std::string(c.size, 'x')) << c.newer << " " << c.size;
        }
        fs::remove(file1);
        fs::remove(file2);
    }
}

TEST_F(ErrorLogFiles, ReadOnlyAndVanishingFiles)
{
    writeFile(unlimitedLog, "-\r\nolder\r\n");
    fs::permissions(unlimitedLog, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    open(false, 255);
    EXPECT_NE(fs::status(unlimitedLog).permissions() & fs::perms::owner_write, fs::perms::none);
    C16_ErrWatch(2, "lost with the working files", 1, 0, 1, 0);
    fs::remove_all(workingFolder);
    // The run notices the removal at the first line after its next check.
    std::this_thread::sleep_for(tavro::errors::logs::kNameCheckInterval + std::chrono::milliseconds(20));
    C16_ErrWatch(4, "kept", 1, 0, 1, 0);
    C16_ErrClose();
    std::vector<std::string> lines = logLines(unlimitedLog);
    EXPECT_EQ(lines[1], "older");
    EXPECT_EQ(lines.back(), "14:30:05 [0004] kept");
    EXPECT_FALSE(contains(lines, "14:30:05 [0002] lost with the working files"));

    fs::permissions(unlimitedLog, fs::perms::owner_read);
    open(false, 255);
    C16_ErrWatch(6, "again", 1, 0, 1, 0);
    fs::remove_all(logFolder);
    C16_ErrClose();
    lines = logLines(unlimitedLog);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "-");
    EXPECT_EQ(lines.back(), "14:30:05 [0006] again");
}

TEST_F(ErrorLogFiles, FoldersThatCannotBeMadeLeaveTheOtherOutputs)
{
    // A file where the company folders belong: no folder can be made below them.
    writeFile(R + "/var/lib/TAVRO", "a file");
    writeFile(R + "/home/.config/TAVRO", "a file");
    open(true, 255);
    C16_ErrResetListString();
    C16_ErrWatch(2, "first", 1, 0, 1, 0);
    C16_ErrWatch(4, "bad", 8, 0, 1, 0);
    C16_ErrRefreshLogs();
    C16_ErrWatch(6, "last", 1, 0, 1, 0);
    EXPECT_EQ(listLines(), (std::vector<std::string>{"[0002] first", "[0004] bad", "[0006] last"}));
    C16_ErrClose();
    EXPECT_TRUE(fs::is_regular_file(R + "/var/lib/TAVRO"));
    EXPECT_TRUE(fs::is_regular_file(R + "/home/.config/TAVRO"));
}

// The common logs cannot be written (a file where their folder belongs, as
// for a user who may not write the machine's log folder): the run is not
// lost with the working files but kept beside them, and standard error
// names the log and the reason.
TEST_F(ErrorLogFiles, ARunNoLogTakesIsKeptBesideTheWorkingFiles)
{
    writeFile(R + "/var/lib/TAVRO", "a file");
    open(true, 255);
    C16_ErrWatch(4, "The folder of kind 1 cannot be created", 8, 0, 1, 0);
    ::testing::internal::CaptureStderr();
    C16_ErrClose();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string kept = workingFolder + "errtestlog.kept";
    EXPECT_NE(readFile(kept).find("The folder of kind 1 cannot be created"), std::string::npos) << readFile(kept);
    EXPECT_NE(said.find("cannot write the log (" + R + "/var/lib/TAVRO/errtest/: Not a directory"), std::string::npos)
        << said;
    EXPECT_NE(said.find(kept), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(workingErr));
    EXPECT_FALSE(fs::exists(workingLog));
}

}  // namespace
