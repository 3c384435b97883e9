// The tools' argument vectors: which user names may go into an entry, and
// the words for a folder, a file and a listing.
#include "access/command.h"
#include "grantor_fixture.h"

namespace grantor::test {
namespace {

TEST(UserNames, OnlyKnownNamesThatCannotAddEntriesPass)
{
    struct Case {
        std::string name;
        UserCheck expected;
    } const cases[] = {
        {"", UserCheck::Empty},
        {kUser, UserCheck::Valid},
        {kUser + ",u:root:---", UserCheck::Invalid},  // a second entry
        {kUser + ":rwx", UserCheck::Invalid},          // rights of its own
        {"no\nbody", UserCheck::Invalid},
        {"no\x7f" "body", UserCheck::Invalid},
        {"tavro-no-such-user", UserCheck::Unknown},
        {kUser + " ", UserCheck::Unknown},
        {"\"" + kUser + "\"", UserCheck::Unknown},
        {kUser + ";touch x", UserCheck::Unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkUserName(c.name), c.expected) << c.name;
}

TEST(AccessCommands, AFolderIsGrantedWithItsContentAndDefaultsAFileAlone)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(accessCommand(Action::ReadOnly, "/d -x", "u", true),
              (Words{"setfacl", "-R", "-m", "u:u:r-X,d:u:u:r-X", "--", "/d -x"}));
    EXPECT_EQ(accessCommand(Action::ReadWrite, "-f", "u", false), (Words{"setfacl", "-m", "u:u:rwX", "--", "-f"}));
    EXPECT_EQ(accessCommand(Action::List, "-f", "", false), (Words{"getfacl", "--absolute-names", "--", "-f"}));
}

}  // namespace
}  // namespace grantor::test
