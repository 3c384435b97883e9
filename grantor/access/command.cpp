#include "access/command.h"

#include "tool/system.h"

namespace grantor {

UserCheck checkUserName(const std::string &user)
{
    if (user.empty())
        return UserCheck::Empty;
    for (unsigned char c : user)
        if (c == ',' || c == ':' || c < 0x20 || c == 0x7F)
            return UserCheck::Invalid;
    return tavro::platform::userKnown(user) ? UserCheck::Valid : UserCheck::Unknown;
}

std::vector<std::string> accessCommand(Action action, const std::string &object, const std::string &user,
                                       bool folder)
{
    if (action == Action::List)
        return {"getfacl", "--absolute-names", "--", object};
    // 'X' gives execute (enter) to folders and to files that are already
    // executable, so read-only stays read-only for documents.
    const std::string rights = action == Action::ReadWrite ? "rwX" : "r-X";
    const std::string entry = "u:" + user + ":" + rights;
    if (!folder)
        return {"setfacl", "-m", entry, "--", object};
    return {"setfacl", "-R", "-m", entry + ",d:" + entry, "--", object};
}

std::vector<std::string> toolEnvironment()
{
    return {"LC_ALL=C.UTF-8"};
}

}  // namespace grantor
