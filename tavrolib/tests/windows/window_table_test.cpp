// The session's window table: handles, order, changes, dead processes,
// capacity and damaged files.
#include "platform/file_lock.h"
#include "platform/places.h"
#include "platform/process.h"
#include "platform/window_paths.h"
#include "platform/window_table.h"
#include "platform/windows.h"
#include "support/temp_root.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace {

using namespace tavro::platform;

// Describes a window of this very process. The pid, thread and start time let the table tell a
// live owner from a dead or reused one.
WindowInfo ownWindow(std::string className, std::string title = "")
{
    WindowInfo w;
    w.process = getpid();
    w.thread = gettid();
    w.processStart = processStartTime(getpid());
    w.className = std::move(className);
    w.title = std::move(title);
    return w;
}

class WindowTableTest : public ::testing::Test {
protected:
    tavro::test::TempRoot root;
    // Members are built in declaration order, so runtimeFolder() is asked only after the temporary
    // root exists.
    WindowTable table{runtimeFolder()};

    // table.add writes the new handle into the record it is given, which is why the handle is read
    // back from w.
    WindowHandle add(WindowInfo w)
    {
        EXPECT_EQ(table.add(w), TableError::None);
        return w.handle;
    }
};

TEST_F(WindowTableTest, KeepsWindowsInOrderWithDistinctHandles)
{
    WindowHandle a = add(ownWindow("A", "first"));
    WindowHandle b = add(ownWindow("B", "second"));
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);

    auto list = table.list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].handle, b);  // the newest window lies on top
    EXPECT_EQ(list[1].title, "first");
    EXPECT_EQ(list[1].process, getpid());

    // raise moves a to the front of the list, above the newer b.
    ASSERT_EQ(table.raise(a), TableError::None);
    EXPECT_EQ(table.list()[0].handle, a);

    // The callback may change title and state, but the change to process is not kept, as
    // found->process shows.
    ASSERT_EQ(table.update(b, [](WindowInfo &w) {
        w.title = "renamed";
        w.state = kWindowMinimised;
        w.process = 1;  // not changeable
    }), TableError::None);
    auto found = table.find(b);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, "renamed");
    EXPECT_EQ(found->state, kWindowMinimised);
    EXPECT_EQ(found->process, getpid());

    // A second remove, and an update of a removed handle, both report NotFound.
    EXPECT_EQ(table.remove(a), TableError::None);
    EXPECT_EQ(table.remove(a), TableError::NotFound);
    EXPECT_FALSE(table.find(a));
    EXPECT_EQ(table.update(a, [](WindowInfo &) {}), TableError::NotFound);
    // A removed window's handle is not given out again.
    EXPECT_NE(add(ownWindow("C")), a);
}

TEST_F(WindowTableTest, CutsLongTexts)
{
    // A 300-character class name and a 600-character title are cut to the table's limits.
    WindowHandle h = add(ownWindow(std::string(300, 'c'), std::string(600, 't')));
    auto w = table.find(h);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->className, std::string(WindowTable::kMaxClassName, 'c'));
    EXPECT_EQ(w->title, std::string(WindowTable::kMaxTitle, 't'));
}

TEST_F(WindowTableTest, DropsWindowsOfEndedProcessesAndTheirSockets)
{
    // The ended child gives the pid of a dead process. An empty file is put at its socket path,
    // and the table must delete it along with the dead record.
    pid_t ended = spawnProcess({"true"});
    ASSERT_NE(ended, 0);
    ASSERT_TRUE(waitForProcessEnd(ended, std::chrono::seconds(10)));
    std::string socket = messageSocketPath(runtimeFolder(), ended);
    mkdir(messageSocketFolder(runtimeFolder()).c_str(), 0700);
    std::ofstream(socket) << "";

    WindowInfo dead = ownWindow("Dead");
    dead.process = ended;
    dead.processStart = 1;
    WindowInfo reused = ownWindow("Reused");  // our id, but another process's start
    reused.processStart += 1;
    WindowHandle live = add(ownWindow("Live"));
    add(dead);
    add(reused);

    // Listing drops the dead pid's record and the record whose start time does not match this live
    // pid, leaving only Live.
    auto list = table.list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].handle, live);
    EXPECT_NE(access(socket.c_str(), F_OK), 0);
}

TEST_F(WindowTableTest, AFullTableRefusesWithAClearError)
{
    // Exactly kCapacity adds succeed, so the next one must report Full.
    for (std::size_t i = 0; i < WindowTable::kCapacity; ++i) {
        WindowInfo w = ownWindow("Filler");
        ASSERT_EQ(table.add(w), TableError::None) << i;
    }
    WindowInfo one = ownWindow("OneTooMany");
    EXPECT_EQ(table.add(one), TableError::Full);

    // createWindow turns the full table into WindowError::TableFull, which has its own describe
    // text.
    CreateResult created = createWindow({"OneTooMany", ""}, nullptr);
    EXPECT_EQ(created.handle, 0u);
    EXPECT_EQ(created.error, WindowError::TableFull);
    EXPECT_EQ(describe(created.error), "the session's window table is full");
    // The failed registration leaves no socket open behind it.
    EXPECT_NE(access(messageSocketPath(runtimeFolder(), getpid()).c_str(), F_OK), 0);
}

// A process that holds the table and never lets go (one that was stopped)
// makes the table fail after a bounded wait instead of hanging its users.
TEST_F(WindowTableTest, AHolderThatNeverLetsGoDoesNotHangTheTable)
{
    // While this test holds the table file's exclusive lock, add cannot get the table and reports
    // Unusable. Once the lock is released, add succeeds.
    UniqueFd holder = lockExclusive(windowTablePath(runtimeFolder()));
    ASSERT_TRUE(holder.valid());
    WindowInfo w = ownWindow("Blocked");
    EXPECT_EQ(table.add(w), TableError::Unusable);
    holder.reset();
    EXPECT_EQ(table.add(w), TableError::None);
}

// A damaged table file loses what it cannot show, never more, and the table
// goes on working.
TEST_F(WindowTableTest, ReadsDamagedFilesSafely)
{
    WindowHandle kept = add(ownWindow("Kept", "title"));
    std::string path = windowTablePath(runtimeFolder());
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // With one window, the file is a 16-byte header followed by one 800-byte record.
    ASSERT_EQ(good.size(), 16u + 800u);

    struct Case {
        const char *name;
        std::string content;
        std::size_t expected;
    };
    std::string badTitleLength = good;
    // Bytes 288 and 289 of the record are set to 0xff to make the title-too-long case.
    badTitleLength[16 + 288] = '\xff';
    badTitleLength[16 + 289] = '\xff';
    std::string zeroHandle = good;
    // The record's first four bytes are zeroed to make the zero-handle case.
    zeroHandle.replace(16, 4, 4, '\0');
    // The expected count is how many records survive. A torn second record or a repeated record
    // adds nothing. Garbage, a torn header or a bad field in the only record leaves none.
    const Case cases[] = {
        {"empty", "", 0},
        {"foreign", std::string(2000, 'x'), 0},
        {"torn header", good.substr(0, 10), 0},
        {"torn record", good + good.substr(16, 100), 1},
        {"repeated record", good + good.substr(16), 1},
        {"title too long", badTitleLength, 0},
        {"handle zero", zeroHandle, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_EQ(table.list().size(), c.expected);
        WindowInfo extra = ownWindow("Extra");
        // After each damaged file the table must still take a new window, and in the cases that
        // kept a record it must still find kept.
        EXPECT_EQ(table.add(extra), TableError::None);
        if (c.expected == 1) {
            EXPECT_TRUE(table.find(kept));
        }
    }
}

}  // namespace
