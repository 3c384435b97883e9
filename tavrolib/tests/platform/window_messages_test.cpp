/*
 * Checks registerWindowMessage(), which gives each name a number from 0xC000 upward and ignores
 * case. Processes share the numbers through a table file in the runtime folder, where the name on
 * line i gets 0xC000 + i. Helper processes register names in parallel and print one number per
 * line. Each test's TempRoot gives it a fresh runtime folder and so an empty table.
 */
#include "platform/places.h"
#include "platform/window_messages.h"
#include "support/child_process.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using tavro::platform::registerWindowMessage;
using tavro::test::ChildProcess;
using tavro::test::helperPath;

class WindowMessages : public ::testing::Test {
protected:
    tavro::test::TempRoot root;

    // The table lives in the current root's runtime folder, so a nested TempRoot switches tables.
    std::string tablePath() const { return tavro::platform::runtimeFolder() + "messages.tbl"; }

    static std::string readFile(const std::string &path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    // Starts a helper that registers `names`.
    static std::unique_ptr<ChildProcess> startRegistering(const std::vector<std::string> &names)
    {
        std::vector<std::string> args{"message"};
        args.insert(args.end(), names.begin(), names.end());
        return std::make_unique<ChildProcess>(helperPath("tavro_platform_helper"), args);
    }

    // The numbers the helper printed, one per name.
    static std::vector<uint32_t> numbersOf(ChildProcess &child, size_t count)
    {
        std::vector<uint32_t> numbers;
        for (size_t i = 0; i < count; ++i)
            numbers.push_back(static_cast<uint32_t>(std::stoul(child.readLine())));
        return numbers;
    }
};

TEST_F(WindowMessages, SameNumberInEveryProcessWhateverTheCase)
{
    const uint32_t appMsg = registerWindowMessage("tavrolib_wm_AppMsg");
    EXPECT_GE(appMsg, 0xC000u);
    EXPECT_LE(appMsg, 0xFFFFu);

    auto child = startRegistering({"TAVROLIB_WM_APPMSG", "tavrolib_wm_Errors"});
    const auto theirs = numbersOf(*child, 2);
    EXPECT_EQ(theirs[0], appMsg);
    EXPECT_NE(theirs[1], appMsg);
    EXPECT_EQ(registerWindowMessage("tavrolib_wm_errors"), theirs[1]);
    // Only the first spelling of each name is stored. The child's upper-case AppMsg matched the
    // existing line and added nothing.
    EXPECT_EQ(readFile(tablePath()), "tavrolib_wm_AppMsg\ntavrolib_wm_Errors\n");
}

TEST_F(WindowMessages, RefusedNames)
{
    const std::string cases[] = {"", "two\nlines", "carriage\rreturn", std::string("nul\0inside", 10),
                                 std::string(256, 'n')};
    for (const auto &name : cases)
        EXPECT_EQ(registerWindowMessage(name), 0u) << name;
    // 255 characters is the longest name that is still taken.
    EXPECT_NE(registerWindowMessage(std::string(255, 'n')), 0u);
}

TEST_F(WindowMessages, FullTableKeepsItsNamesAndTakesNoMore)
{
    {
        std::ofstream table(tablePath());
        // 0x4000 lines fill every number from 0xC000 to 0xFFFF, so "m16383" sits at 0xC000 + 16383
        // = 0xFFFF.
        for (int i = 0; i < 0x4000; ++i)
            table << "m" << i << '\n';
    }
    EXPECT_EQ(registerWindowMessage("M5"), 0xC005u);
    EXPECT_EQ(registerWindowMessage("m16383"), 0xFFFFu);
    // With the table full, a new name gets 0 while the stored names keep their numbers.
    EXPECT_EQ(registerWindowMessage("new"), 0u);
}

TEST_F(WindowMessages, UnfinishedLastLineIsDropped)
{
    std::ofstream(tablePath()) << "alpha\nbet";
    // "bet" has no line end and is not counted, so "beta" takes the second slot, 0xC001. "bet"
    // then counts as a new name at 0xC002, and the file is rewritten with a proper line end.
    EXPECT_EQ(registerWindowMessage("beta"), 0xC001u);
    EXPECT_EQ(registerWindowMessage("bet"), 0xC002u);
    EXPECT_EQ(readFile(tablePath()), "alpha\nbeta\nbet\n");
}

TEST_F(WindowMessages, EachRootHasItsOwnTable)
{
    EXPECT_EQ(registerWindowMessage("first"), 0xC000u);
    {
        tavro::test::TempRoot other;
        // While `other` exists, its own empty table starts again at 0xC000.
        EXPECT_EQ(registerWindowMessage("second"), 0xC000u);
        EXPECT_EQ(registerWindowMessage("first"), 0xC001u);
    }
    // Once `other` is gone, the first root's table is in use again, and "second" takes its next
    // free slot.
    EXPECT_EQ(registerWindowMessage("second"), 0xC001u);
}

TEST_F(WindowMessages, ConcurrentProcessesBuildOneTable)
{
    std::vector<std::string> names, shouted;
    for (int i = 0; i < 300; ++i) {
        names.push_back("msg_" + std::to_string(i));
        shouted.push_back("MSG_" + std::to_string(i));
    }
    // The second helper registers the same 300 names in upper case and in reverse order, so the
    // two work from opposite ends of the list.
    std::reverse(shouted.begin(), shouted.end());

    auto a = startRegistering(names);
    auto b = startRegistering(shouted);
    const auto fromA = numbersOf(*a, names.size());
    auto fromB = numbersOf(*b, shouted.size());
    // Reversing the second helper's numbers lines them up with `names`.
    std::reverse(fromB.begin(), fromB.end());

    EXPECT_EQ(fromA, fromB);
    const std::set<uint32_t> distinct(fromA.begin(), fromA.end());
    // The two processes must have built one gap-free table: 300 different numbers from 0xC000 to
    // 0xC000 + 299.
    ASSERT_EQ(distinct.size(), names.size());
    EXPECT_EQ(*distinct.begin(), 0xC000u);
    EXPECT_EQ(*distinct.rbegin(), 0xC000u + names.size() - 1);
    EXPECT_EQ(registerWindowMessage("Msg_7"), fromA[7]);
}

}  // namespace
