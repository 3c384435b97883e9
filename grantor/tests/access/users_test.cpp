// The users offered for a grant: people's accounts first, service accounts
// after, each group by name.
#include "access/users.h"

#include <gtest/gtest.h>

namespace grantor::test {
namespace {

TEST(AccessUserChoices, PeopleComeFirstThenServiceAccounts)
{
    const tavro::platform::PeopleUids people{1000, 60000};
    const std::vector<tavro::platform::UserAccount> accounts = {
        {"nobody", 65534}, {"zoe", 1001}, {"root", 0}, {"daemon", 1}, {"adam", 1000}, {"postgres", 120},
        {"max", 60000},    {"big", 60001},
    };
    EXPECT_EQ(orderedUserNames(accounts, people),
              (std::vector<std::string>{"adam", "max", "zoe", "big", "daemon", "nobody", "postgres", "root"}));
    EXPECT_TRUE(orderedUserNames({}, people).empty());
}

}  // namespace
}  // namespace grantor::test
