// The names of this computer, of the user the programs run as, and of the
// workplace's current user.
#pragma once

#include <string>

namespace tavro::pathsys {

// Each at most 100 characters; read at library start, or at the first use
// before it.
const std::string &computerName();
const std::string &systemUserName();

// The current user of the workplace (the name in the zone); empty when none
// is set or the zone is not open.
std::string currentUser();

}  // namespace tavro::pathsys
