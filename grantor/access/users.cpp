/*
 * Orders account names for the grant's user list: accounts whose uid is among the people's uids
 * come first, then the rest, each group in name order.
 */
#include "access/users.h"

#include <algorithm>
#include <tuple>

namespace grantor {

std::vector<std::string> orderedUserNames(std::vector<tavro::platform::UserAccount> accounts,
                                          const tavro::platform::PeopleUids &people)
{
    std::sort(accounts.begin(), accounts.end(), [&](const auto &a, const auto &b) {
        // Negating membership puts people first because false sorts before true; the tuple then
        // breaks ties by name.
        return std::tuple(!people.contains(a.uid), a.name) < std::tuple(!people.contains(b.uid), b.name);
    });
    std::vector<std::string> names;
    names.reserve(accounts.size());
    for (const auto &account : accounts)
        names.push_back(account.name);
    return names;
}

std::vector<std::string> userChoices()
{
    return orderedUserNames(tavro::platform::userAccounts(), tavro::platform::peopleUids());
}

}  // namespace grantor
