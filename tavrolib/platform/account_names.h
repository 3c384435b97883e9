// The names of this computer and of the user the process runs as.
#pragma once

#include <string>

namespace tavro::platform {

// The host name (gethostname); empty when it cannot be read.
std::string computerName();

// The login name of the effective user (the password database, else $USER);
// empty when neither knows it.
std::string loginName();

// Whether the password database knows a user of that login name (getpwnam).
bool userKnown(const std::string &name);

}  // namespace tavro::platform
