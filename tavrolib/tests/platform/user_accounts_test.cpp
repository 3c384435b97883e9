/*
 * Checks two account queries. userAccounts() must list root with uid 0, and both root and the
 * login name exactly once. parsePeopleUids() must read the range of ordinary users' uids from text
 * in the style of login.defs.
 */
#include "platform/account_names.h"
#include "platform/user_accounts.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using tavro::platform::parsePeopleUids;

TEST(UserAccounts, TheListHoldsRootAndTheRunningUserOnce)
{
    const auto accounts = tavro::platform::userAccounts();
    auto count = [&](const std::string &name) {
        return std::count_if(accounts.begin(), accounts.end(), [&](const auto &a) { return a.name == name; });
    };
    auto root = std::find_if(accounts.begin(), accounts.end(), [](const auto &a) { return a.name == "root"; });
    ASSERT_NE(root, accounts.end());
    EXPECT_EQ(root->uid, 0u);
    const std::string me = tavro::platform::loginName();
    ASSERT_FALSE(me.empty());
    EXPECT_EQ(count(me), 1);
    EXPECT_EQ(count("root"), 1);
}

TEST(UserAccounts, LoginDefsGiveThePeoplesRange)
{
    // Without a usable line the range stays 1000 to 60000. Only an exact upper-case UID_MIN or
    // UID_MAX counts, and comment lines do not. A value with no number, with junk after it, with a
    // minus sign or too big for 32 bits is ignored. A valid 0 is taken.
    struct Case {
        const char *text;
        uint32_t first, last;
    } const cases[] = {
        {"", 1000, 60000},
        {"UID_MIN 500\nUID_MAX 29999\n", 500, 29999},
        {"# UID_MIN 10\n\tUID_MIN\t\t2000  \r\nSYS_UID_MIN 100\n", 2000, 60000},
        {"UID_MIN\nUID_MIN 12x\nUID_MAX -5\nUID_MIN 99999999999\n", 1000, 60000},
        {"UID_MINIMUM 7\nuid_min 8\nUID_MIN 0\n", 0, 60000},
    };
    for (const Case &c : cases) {
        const auto range = parsePeopleUids(c.text);
        EXPECT_EQ(range.first, c.first) << c.text;
        EXPECT_EQ(range.last, c.last) << c.text;
    }
    // Both ends count as inside: 1000 is in, 999 is below it and 65534 is above 60000.
    EXPECT_TRUE(parsePeopleUids("").contains(1000));
    EXPECT_FALSE(parsePeopleUids("").contains(999));
    EXPECT_FALSE(parsePeopleUids("").contains(65534));
}

}  // namespace
