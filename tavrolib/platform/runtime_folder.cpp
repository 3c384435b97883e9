// The session's runtime folder and the key derived from it.
#include "platform/places.h"

#include "platform/name_hash.h"
#include "platform/private_folder.h"
#include "platform/system_text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// Whether `path` is the session's folder as the system makes it: an
// absolute folder of ours that no one else may write and that we may.
bool sessionFolder(const std::string &path)
{
    struct stat st {};
    return path.starts_with('/') && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0 && ::access(path.c_str(), W_OK | X_OK) == 0;
}

// The folder to make private: under the root, else under the session's
// folder, else the predictable one in the temporary folder.
std::string candidateFolder()
{
    std::string root = systemRoot();
    if (!root.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(root + "/run", ec);
        return root + "/run/tavro";
    }
    return sessionCandidate(std::getenv("XDG_RUNTIME_DIR"), "/run/user/" + std::to_string(::geteuid()),
                            temporaryBase());
}

// Said once per program: without the folder there are no zones, locks or
// window tables.
void reportRefused(const std::string &folder)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        std::fprintf(stderr,
                     "tavro: refusing the runtime folder %s: it is not a private folder of this user "
                     "(made by another user, or a link); shared memory, locks and windows are unavailable\n",
                     folder.c_str());
    });
}

}  // namespace

std::string sessionCandidate(const char *xdg, const std::string &runUser, const std::string &temporary)
{
    for (const std::string &session : {std::string(xdg ? xdg : ""), runUser})
        if (sessionFolder(session))
            return session + (session.ends_with('/') ? "" : "/") + "tavro";
    return temporary + "tavro-" + std::to_string(::geteuid());
}

std::string runtimeFolder()
{
    std::string folder = candidateFolder();
    if (makePrivateFolder(folder))
        return fromSystem(folder) + '/';
    reportRefused(folder);
    return {};
}

std::string sessionKey()
{
    // From the folder's system name, so every program finds the same names
    // whatever its code page.
    return nameHash(std::to_string(::geteuid()) + ':' + toSystem(runtimeFolder())).substr(0, 12);
}

}  // namespace tavro::platform
