/*
 * Tests NamedMutex as a token held across processes. The static exists() only probes, while
 * create() takes a hold and reports whether one already existed. The tavro_platform_helper child
 * either holds a mutex or answers whether one exists, so holds can be checked across processes. A
 * hold ends when its process dies, when it is closed, or when its object is assigned an empty
 * mutex. Each name becomes one plain lock file in the runtime folder's mutex subfolder.
 */
#include "platform/named_mutex.h"
#include "platform/places.h"
#include "support/child_process.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using tavro::platform::NamedMutex;
using tavro::test::ChildProcess;
using tavro::test::helperPath;

class NamedMutexTest : public ::testing::Test {
protected:
    tavro::test::TempRoot root;

    // Creates `name` here; whether it already existed, or "failed".
    static std::string create(NamedMutex &into, const std::string &name)
    {
        bool existed = false;
        into = NamedMutex::create(name, &existed);
        // The three-way answer as text keeps each expectation to a single comparison.
        return into.valid() ? (existed ? "existed 1" : "existed 0") : "failed";
    }

    static std::string existsInChild(const std::string &name)
    {
        // The helper prints 1 or 0 on one line for whether the name exists.
        ChildProcess child(helperPath("tavro_platform_helper"), {"mutex-exists", name});
        return child.readLine();
    }
};

TEST_F(NamedMutexTest, HolderInAnotherProcessIsSeenUntilItDies)
{
    ChildProcess holder(helperPath("tavro_platform_helper"), {"mutex-hold", "RUNNING"});
    ASSERT_TRUE(holder.started());
    // The holder prints its own create result before the test goes on, so the hold is in place.
    ASSERT_EQ(holder.readLine(), "existed 0");

    EXPECT_TRUE(NamedMutex::exists("RUNNING"));
    EXPECT_FALSE(NamedMutex::exists("running"));  // names are case-sensitive
    NamedMutex mine;
    // Opening a name held elsewhere still succeeds, and reports it as existing.
    EXPECT_EQ(create(mine, "RUNNING"), "existed 1");
    mine.close();

    // Killing the holder ends its hold without any cleanup by this process.
    holder.kill();
    EXPECT_FALSE(NamedMutex::exists("RUNNING"));
    EXPECT_EQ(create(mine, "RUNNING"), "existed 0");
    // A child process sees this process's hold, and stops seeing it once the handle is closed.
    EXPECT_EQ(existsInChild("RUNNING"), "1");
    mine.close();
    EXPECT_EQ(existsInChild("RUNNING"), "0");
}

TEST_F(NamedMutexTest, EveryOpenInOneProcessIsAHolder)
{
    NamedMutex first, second;
    EXPECT_EQ(create(first, "TOKEN"), "existed 0");
    // A second create in the same process counts as a separate holder, so closing the first keeps
    // the name alive.
    EXPECT_EQ(create(second, "TOKEN"), "existed 1");
    first.close();
    EXPECT_TRUE(NamedMutex::exists("TOKEN"));

    NamedMutex moved = std::move(second);
    EXPECT_FALSE(second.valid());
    EXPECT_TRUE(NamedMutex::exists("TOKEN"));
    // Assigning an empty mutex over the last holder releases the name.
    moved = NamedMutex();
    EXPECT_FALSE(NamedMutex::exists("TOKEN"));
}

TEST_F(NamedMutexTest, ExistsClaimsNothing)
{
    EXPECT_FALSE(NamedMutex::exists("QUIET"));
    // Probing twice still finds nothing, since exists() never creates the name.
    EXPECT_FALSE(NamedMutex::exists("QUIET"));
    NamedMutex mutex;
    EXPECT_EQ(create(mutex, "QUIET"), "existed 0");
    EXPECT_TRUE(NamedMutex::exists("QUIET"));
    // An empty name cannot be created.
    EXPECT_EQ(create(mutex, ""), "failed");
}

TEST_F(NamedMutexTest, AnyNameIsItsOwnLockFile)
{
    const std::string longName(300, 'x');
    // Names with separators, escape-like text, dots, a backslash, a newline, non-ASCII bytes or
    // great length must each map to a distinct lock file.
    const std::string names[] = {"a/b", "a%2Fb", "a%2fb", ".hidden", "%2Ehidden", "..", "Global\\X",
                                 "line\nbreak", "\xC3\xA9t\xC3\xA9", longName, longName + "y"};
    NamedMutex held[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(create(held[i], names[i]), "existed 0") << names[i];
    for (const auto &name : names)
        EXPECT_TRUE(NamedMutex::exists(name)) << name;

    // Nothing escaped the lock folder and no name made a folder of its own.
    const std::string folder = tavro::platform::runtimeFolder() + "mutex";
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        // The test expects each lock file name to be at most 201 bytes, while the two long names
        // still stay distinct.
        EXPECT_LE(entry.path().filename().string().size(), 201u) << entry.path();
    }
}

}  // namespace
