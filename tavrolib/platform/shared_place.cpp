/*
 * Gives what the library creates below the common application data folder the owner's permission
 * bits for the group as well, and leaves every other path alone. inSharedPlace decides by path
 * prefix, sharedMode computes the bits, and the share functions apply them after creation.
 * openOrCreate creates exclusively first, so it only changes the bits of a file it made itself.
 */
#include "platform/shared_place.h"

#include "platform/places.h"
#include "platform/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace tavro::platform {

bool inSharedPlace(const std::string &path)
{
    const std::string common = specialFolder(4100);
    // The strict length test leaves out the folder itself, so only paths below it count.
    return !common.empty() && path.size() > common.size() && path.starts_with(common);
}

mode_t sharedMode(const std::string &path, mode_t mode, bool folder)
{
    if (!inSharedPlace(path))
        return mode;
    // Shifting the owner's bits right by three puts them on the group's: 0644 has owner bits 0600,
    // which become 060, giving 0664; a folder at 0755 becomes 2775 with the setgid bit.
    mode |= (mode & S_IRWXU) >> 3;
    return folder ? (mode | S_ISGID) : mode;
}

bool shareCreatedFile(int fd, const std::string &path)
{
    if (!inSharedPlace(path))
        return true;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type from st_mode.
    const mode_t mode = sharedMode(path, st.st_mode & 07777);
    // fchmod runs only when the bits would actually change.
    return mode == (st.st_mode & 07777) || ::fchmod(fd, mode) == 0;
}

bool shareCreatedFolder(const std::string &path)
{
    if (!inSharedPlace(path))
        return true;
    struct stat st {};
    if (::stat(onSystem(path), &st) != 0)
        return false;
    const mode_t mode = sharedMode(path, st.st_mode & 07777, true);
    return mode == (st.st_mode & 07777) || ::chmod(onSystem(path), mode) == 0;
}

UniqueFd openOrCreate(const std::string &path, int flags, mode_t mode)
{
    flags |= O_CLOEXEC | O_NOFOLLOW;
    for (;;) {
        // Created here: only then are its bits ours to set.
        int fd = ::open(onSystem(path), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            // A failed share is ignored, and the new descriptor is still returned.
            shareCreatedFile(fd, path);
            return UniqueFd(fd);
        }
        if (errno == EINTR)
            continue;
        if (errno != EEXIST)
            return {};
        // The file exists already: it is opened without the creation flags, so its bits stay as
        // they are.
        fd = ::open(onSystem(path), flags & ~(O_CREAT | O_EXCL), mode);
        if (fd >= 0 || (errno != ENOENT && errno != EINTR))
            return UniqueFd(fd);
        // Removed between the two opens: try again.
    }
}

}  // namespace tavro::platform
