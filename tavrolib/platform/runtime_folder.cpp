// The session's runtime folder and the key derived from it.
#include "platform/places.h"

#include "platform/name_hash.h"
#include "platform/system_text.h"
#include "platform/unique_fd.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// Creates `path` (mode 0700) when missing and accepts it only as a real
// folder of ours, not a symbolic link; access for others is taken away.
bool makePrivateFolder(const std::string &path)
{
    ::mkdir(path.c_str(), 0700);
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::fchmod(fd.get(), 0700) == 0;
}

// $XDG_RUNTIME_DIR when it is an absolute folder of ours that we may write.
std::string xdgRuntimeDir()
{
    const char *value = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!value || value[0] != '/' || ::stat(value, &st) != 0 || !S_ISDIR(st.st_mode)
        || st.st_uid != ::geteuid() || ::access(value, W_OK | X_OK) != 0)
        return {};
    return value;
}

std::string candidateFolder()
{
    std::string root = systemRoot();
    if (!root.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(root + "/run", ec);
        return root + "/run/tavro";
    }
    std::string xdg = xdgRuntimeDir();
    if (!xdg.empty())
        return xdg + (xdg.ends_with('/') ? "" : "/") + "tavro";
    return toSystem(specialFolder(10)) + "tavro-" + std::to_string(::geteuid());
}

}  // namespace

std::string runtimeFolder()
{
    std::string folder = candidateFolder();
    return makePrivateFolder(folder) ? fromSystem(folder) + '/' : std::string();
}

std::string sessionKey()
{
    // From the folder's system name, so every program finds the same names
    // whatever its code page.
    return nameHash(std::to_string(::geteuid()) + ':' + toSystem(runtimeFolder())).substr(0, 12);
}

}  // namespace tavro::platform
