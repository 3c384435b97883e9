/*
 * Opens lock files through openOrCreate and takes flock locks on them, retrying a wait that a
 * signal interrupts; lockExclusive does both and returns the descriptor that holds the lock.
 */
#include "platform/file_lock.h"

#include "platform/shared_place.h"
#include "platform/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace tavro::platform {

UniqueFd openLockFile(const std::string &path, unsigned mode)
{
    return openOrCreate(path, O_RDWR, static_cast<mode_t>(mode));
}

bool lockFd(int fd, int operation)
{
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

UniqueFd lockExclusive(const std::string &path, unsigned mode)
{
    UniqueFd fd = openLockFile(path, mode);
    if (!fd.valid() || !lockFd(fd.get(), LOCK_EX))
        return {};
    return fd;
}

}  // namespace tavro::platform
