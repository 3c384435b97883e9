// Module C09: the thread slots' state machine, cooperative suspension,
// priorities.
#include "tavrolib/c09_threads.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Each counter thread adds one to this per loop, so the tests compare it over time to see whether
// a slot runs or has stopped.
std::atomic<int> ticks{0};
// Ends every counter loop still running. The fixture destructor sets it, and the constructor
// clears it again.
std::atomic<bool> quit{false};
// Nice values lie in -20..19, so -100 means no counter has started yet. That lets the tests tell
// "not called" apart from any real priority.
std::atomic<int> niceSeen{-100};

// Counts until told to quit, stopping at each check point while suspended.
uint32_t counter(void *parameter)
{
    // The manager hands the thread no parameter, so each slot's function is expected to get null.
    EXPECT_EQ(parameter, nullptr);
    // On Linux, getpriority with a thread id reads that thread's own nice value. Reading it first
    // thing records the slot's priority as the thread begins and marks that the function was
    // called.
    niceSeen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    // The loop also ends whenever the check point returns 0. A suspended slot's thread waits
    // inside this call.
    while (!quit && C09_ThreadCheckPoint()) {
        ++ticks;
        // The 1 ms pause reaches a check point about every millisecond, so a suspension takes hold
        // quickly and ticks rises at a bounded rate.
        std::this_thread::sleep_for(1ms);
    }
    return 0;
}

// Returns at once, for tests where only the slot's state matters.
uint32_t nothing(void *)
{
    return 0;
}

// Waits until `done` holds, at most two seconds.
template <typename Done>
bool eventually(Done done)
{
    // Polls every 2 ms until the two-second deadline.
    for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(2ms))
        if (done())
            return true;
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return done();
}

class ThreadSlotsTest : public ::testing::Test {
protected:
    ThreadSlotsTest()
    {
        // The globals are shared by every test, so each test starts from the sentinel values.
        ticks = 0;
        quit = false;
        niceSeen = -100;
        // Empties every slot before each test. This matters because a closed slot refuses a new
        // thread until a reset.
        C09_ThreadManager(0, nullptr, C09_RESET);
    }
    // Lets counter threads still looping, such as closed ones that run on, leave their loop.
    ~ThreadSlotsTest() override { quit = true; }
};

// Slot numbers 8 and -1 lie outside the slots, and 7 is the highest one used in
// CloseAllClearsEverySlot. On an empty slot, creating with a bad number and every query or
// transition return 0.
TEST_F(ThreadSlotsTest, ASlotGoesFromEmptyThroughRunningToClosed)
{
    EXPECT_EQ(C09_ThreadManager(8, counter, C09_CREATE), 0);
    EXPECT_EQ(C09_ThreadManager(-1, counter, C09_CREATE), 0);
    EXPECT_EQ(C09_ThreadManager(3, counter, C09_HAS_THREAD), 0);
    EXPECT_EQ(C09_ThreadManager(3, counter, C09_RESUME), 0);
    EXPECT_EQ(C09_ThreadManager(3, counter, C09_SUSPEND), 0);

    // Created: suspended, its function not called yet.
    ASSERT_EQ(C09_ThreadManager(3, counter, C09_CREATE), 1);
    // A slot that already holds a thread refuses a second create.
    EXPECT_EQ(C09_ThreadManager(3, counter, C09_CREATE), 0);
    // Queries ignore the function argument, so null is fine here.
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_HAS_THREAD), 1);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_IS_RUNNING), 0);
    // After 30 ms the sentinel is unchanged, which shows the created thread has not entered
    // counter.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(niceSeen, -100);

    // Running.
    ASSERT_EQ(C09_ThreadManager(3, nullptr, C09_RESUME), 1);
    // Resume only works on a suspended slot, so a second resume returns 0.
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_RESUME), 0);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_IS_RUNNING), 1);
    ASSERT_TRUE(eventually([] { return ticks > 3; }));

    // Suspended: the thread stops at its next check point.
    ASSERT_EQ(C09_ThreadManager(3, nullptr, C09_SUSPEND), 1);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_SUSPEND), 0);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_IS_RUNNING), 0);
    // The thread may finish one more tick before it reaches its next check point. The 20 ms wait
    // lets that happen before stoppedAt is read.
    std::this_thread::sleep_for(20ms);
    const int stoppedAt = ticks;
    std::this_thread::sleep_for(50ms);
    // Fifty more milliseconds with no tick show the thread is held at its check point.
    EXPECT_EQ(ticks, stoppedAt);

    ASSERT_EQ(C09_ThreadManager(3, nullptr, C09_RESUME), 1);
    ASSERT_TRUE(eventually([&] { return ticks > stoppedAt + 3; }));

    // Closed: still holding its thread, it takes no new one until a reset.
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_CLOSE), 1);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_IS_RUNNING), 0);
    // A closed slot still reports its thread, yet it answers 0 to create, resume, suspend and
    // priority calls.
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_HAS_THREAD), 1);
    EXPECT_EQ(C09_ThreadManager(3, counter, C09_CREATE), 0);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_RESUME), 0);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_SUSPEND), 0);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_PRIORITY_IDLE), 0);
    // A thread given up runs on.
    const int closedAt = ticks;
    // The check points of a closed slot's thread no longer hold it, so ticks keeps rising.
    EXPECT_TRUE(eventually([&] { return ticks > closedAt + 3; }));

    // Reset returns 0 and clears every slot, whatever slot number it is given. Here slot 5 is
    // passed, and slot 3 is freed.
    EXPECT_EQ(C09_ThreadManager(5, nullptr, C09_RESET), 0);
    EXPECT_EQ(C09_ThreadManager(3, nullptr, C09_HAS_THREAD), 0);
    EXPECT_EQ(C09_ThreadManager(3, nothing, C09_CREATE), 1);
    // Action codes 8, 99 and 107 are not actions, so they return 0.
    EXPECT_EQ(C09_ThreadManager(3, nothing, 8), 0);
    EXPECT_EQ(C09_ThreadManager(3, nothing, 99), 0);
    EXPECT_EQ(C09_ThreadManager(3, nothing, 107), 0);
}

TEST_F(ThreadSlotsTest, CloseAllClearsEverySlot)
{
    // Slots 0 and 7 are the lowest and highest used.
    for (int slot : {0, 7}) {
        ASSERT_EQ(C09_ThreadManager(slot, nothing, C09_CREATE), 1);
        ASSERT_EQ(C09_ThreadManager(slot, nothing, C09_RESUME), 1);
    }
    // Close-all returns 0 and acts on every slot, whatever slot number it is given (2 is empty
    // here).
    EXPECT_EQ(C09_ThreadManager(2, nullptr, C09_CLOSE_ALL), 0);
    for (int slot : {0, 7}) {
        EXPECT_EQ(C09_ThreadManager(slot, nullptr, C09_IS_RUNNING), 0);
        EXPECT_EQ(C09_ThreadManager(slot, nullptr, C09_HAS_THREAD), 1);
        EXPECT_EQ(C09_ThreadManager(slot, nothing, C09_CREATE), 0);
    }
    // A slot that never held a thread takes one.
    EXPECT_EQ(C09_ThreadManager(1, nothing, C09_CREATE), 1);
}

TEST_F(ThreadSlotsTest, APriorityIsSetBeforeTheThreadRuns)
{
    ASSERT_EQ(C09_ThreadManager(1, counter, C09_CREATE), 1);
    // The priority call succeeds on a slot created but not yet resumed.
    ASSERT_EQ(C09_ThreadManager(1, nullptr, C09_PRIORITY_IDLE), 1);
    ASSERT_EQ(C09_ThreadManager(1, nullptr, C09_RESUME), 1);
    ASSERT_TRUE(eventually([] { return niceSeen != -100; }));
    // The idle priority shows up as nice 19 in the thread as soon as it starts.
    EXPECT_EQ(niceSeen, 19);
    // The calling thread keeps its own priority.
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 0);
}

TEST_F(ThreadSlotsTest, CheckPointsOutsideTheSlotsPassAtOnce)
{
    // The main thread is not a slot, so its check point returns 1.
    EXPECT_EQ(C09_ThreadCheckPoint(), 1);
    std::atomic<int> seen{-1};
    // A plain std::thread is not a slot either.
    std::thread([&] { seen = C09_ThreadCheckPoint(); }).join();
    EXPECT_EQ(seen, 1);
}

TEST_F(ThreadSlotsTest, SlotsLeftWaitingDoNotHoldUpTheEnd)
{
    // One thread never resumed, one suspended at its check point: the
    // library's stop at the end of this program lets both end.
    ASSERT_EQ(C09_ThreadManager(4, counter, C09_CREATE), 1);
    // Slot 4 is created but never resumed. Slot 5 runs until it has ticked, then is suspended.
    ASSERT_EQ(C09_ThreadManager(5, counter, C09_CREATE), 1);
    ASSERT_EQ(C09_ThreadManager(5, nullptr, C09_RESUME), 1);
    ASSERT_TRUE(eventually([] { return ticks > 0; }));
    ASSERT_EQ(C09_ThreadManager(5, nullptr, C09_SUSPEND), 1);
    // Keeps quit false, so the slot 5 thread stays in its check point.
    quit = false;
    // Reset while both threads still wait in their slots.
    C09_ThreadManager(0, nullptr, C09_RESET);
}

TEST(ProcessPriority, EveryThreadOfTheProcessIsSet)
{
    // Values that are not priority classes, here 0x1234 and 0, return 0.
    EXPECT_EQ(C09_SetProcessPriority(0x1234), 0);
    EXPECT_EQ(C09_SetProcessPriority(0), 0);
    // In a child, so this program keeps its priority.
    pid_t child = fork();
    // The child is a copy of this process with one thread. The priority call and the check happen
    // there.
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> threadNice{-100};
        std::atomic<bool> set{false};
        // This thread exists before the call and reads its nice value only after set. That shows
        // threads already running are changed too, not only new ones.
        std::thread other([&] {
            while (!set)
                std::this_thread::sleep_for(1ms);
            threadNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        });
        const bool ok = C09_SetProcessPriority(C09_CLASS_BELOW_NORMAL) == 1;
        set = true;
        other.join();
        // The child reports through its exit status. _exit skips atexit handlers and static
        // destructors in the forked copy. Below normal shows up as nice 10 in both threads.
        _exit(ok && threadNice == 10 && getpriority(PRIO_PROCESS, 0) == 10 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // This process never changed its priority, so normal is expected to succeed only when its nice
    // value is already 0.
    EXPECT_EQ(C09_SetProcessPriority(C09_CLASS_NORMAL), getpriority(PRIO_PROCESS, 0) == 0 ? 1 : 0);
}

}  // namespace
