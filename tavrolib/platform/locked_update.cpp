/*
 * Locks a companion file before reading the target and holds that lock in lock_, so replace writes
 * over the content current() reported.
 */
#include "platform/locked_update.h"

#include "platform/file_lock.h"
#include "platform/files.h"

namespace tavro::platform {

std::string lockFileOf(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    // Example: "data/a.ini" gives "data/.a.ini.lock", and "a.ini" gives ".a.ini.lock".
    return path.substr(0, name) + "." + path.substr(name) + ".lock";
}

LockedUpdate::LockedUpdate(std::string path) : path_(std::move(path))
{
    // Every user who may write the file must be able to take its lock.
    lock_ = lockExclusive(lockFileOf(path_), 0666);
    if (lock_.valid())
        current_ = readSnapshot(path_);
}

bool LockedUpdate::replace(std::string_view content)
{
    if (!locked() || (current_.exists && !current_.read))
        return false;
    // -1 for an absent file lets writeFile pick a new file's mode.
    int mode = current_.exists ? static_cast<int>(current_.stamp.mode) : -1;
    if (!writeFile(path_, content, mode))
        return false;
    current_.exists = current_.read = statFile(path_, &current_.stamp);
    current_.content.assign(content);
    return true;
}

}  // namespace tavro::platform
