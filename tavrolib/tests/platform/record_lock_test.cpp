// The record lock: another process's lock keeps this one waiting, and the
// kernel releases it when the holder dies.
#include "platform/record_lock.h"
#include "support/child_process.h"
#include "support/temp_root.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace tavro::test {
namespace {

TEST(RecordLock, WaitsForTheHolderAndIsReleasedWhenItDies)
{
    TempRoot root;
    const std::string path = root.path() + "/index.lck";
    ChildProcess holder(helperPath("tavro_platform_helper"), {"record-lock", path});
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.readLine(), "held");

    std::atomic<bool> taken{false};
    std::thread waiter([&] {
        platform::RecordLock lock(path);
        taken = lock.held();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(taken);  // still held by the other process
    holder.kill();         // a dead holder leaves no lock behind
    waiter.join();
    EXPECT_TRUE(taken);

    // Two holders in one process exclude each other as well.
    std::optional<platform::RecordLock> first(std::in_place, path);
    ASSERT_TRUE(first->held());
    std::atomic<bool> second{false};
    std::thread other([&] { second = platform::RecordLock(path).held(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(second);
    first.reset();
    other.join();
    EXPECT_TRUE(second);
}

}  // namespace
}  // namespace tavro::test
