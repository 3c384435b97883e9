// The accounts of this system from the password database, and where the
// accounts of people begin (/etc/login.defs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::platform {

struct UserAccount {
    std::string name;  // login name, in the library's code page
    uint32_t uid = 0;
};

// Every account the password database lists (setpwent/getpwent), each
// name once, in the database's order.
std::vector<UserAccount> userAccounts();

// The user numbers given to people's accounts: UID_MIN to UID_MAX.
struct PeopleUids {
    uint32_t first = 1000;
    uint32_t last = 60000;

    bool contains(uint32_t uid) const { return uid >= first && uid <= last; }
};

// UID_MIN and UID_MAX of login.defs text ("KEY value" lines, '#'
// comments); a missing or unreadable value keeps its default.
PeopleUids parsePeopleUids(std::string_view loginDefs);

// The range of /etc/login.defs; the defaults without that file.
PeopleUids peopleUids();

}  // namespace tavro::platform
