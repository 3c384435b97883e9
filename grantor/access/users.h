// The users offered for a grant: the system's accounts, people's accounts
// (the user numbers login.defs gives to people) first, then the system's
// service accounts, each group in name order.
#pragma once

#include "tool/system.h"

#include <string>
#include <vector>

namespace grantor {

// The names of `accounts` in that order.
std::vector<std::string> orderedUserNames(std::vector<tavro::platform::UserAccount> accounts,
                                          const tavro::platform::PeopleUids &people);

// The names of this system's accounts (library code page) in that order.
std::vector<std::string> userChoices();

}  // namespace grantor
