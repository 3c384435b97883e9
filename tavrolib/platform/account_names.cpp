/*
 * Reads the host name and looks users up in the password database, using the reentrant lookups
 * with a 16384-byte buffer each. A failed lookup gives an empty name or false instead of an error.
 */
#include "platform/account_names.h"

#include "platform/system_text.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tavro::platform {

std::string computerName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the array keeps a final zero, even when a long name is cut short.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return fromSystem(name);
}

std::string loginName()
{
    std::vector<char> buf(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return fromSystem(found->pw_name);
    // Falls back to $USER when the password database has no entry.
    return environmentValue("USER").value_or("");
}

bool userKnown(const std::string &name)
{
    // A name with an embedded zero is refused, since as a C string it would stop early and look up
    // a different user.
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    std::vector<char> buf(16384);
    passwd entry{};
    passwd *found = nullptr;
    return getpwnam_r(onSystem(name), &entry, buf.data(), buf.size(), &found) == 0 && found;
}

}  // namespace tavro::platform
