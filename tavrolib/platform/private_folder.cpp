/*
 * Creates folders only this user may use: a named one, accepted after checks through a
 * link-refusing descriptor, or a fresh one under a name mkdtemp picks.
 */
#include "platform/private_folder.h"

#include "platform/unique_fd.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavro::platform {

bool makePrivateFolder(const std::string &path)
{
    ::mkdir(path.c_str(), 0700);
    // An existing name makes mkdir fail without notice, so this open and the owner check decide
    // instead.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    // Clearing the group and other bits through the descriptor changes the very folder that was
    // checked.
    return (st.st_mode & 077) == 0 || ::fchmod(fd.get(), 0700) == 0;
}

std::string makeUniquePrivateFolder(const std::string &prefix)
{
    std::vector<char> pattern(prefix.begin(), prefix.end());
    for (char c : std::string_view("XXXXXX"))
        pattern.push_back(c);
    pattern.push_back('\0');
    // mkdtemp makes the folder with mode 0700 and never reuses a name.
    return ::mkdtemp(pattern.data()) ? std::string(pattern.data()) : std::string();
}

}  // namespace tavro::platform
