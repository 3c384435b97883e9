#include "platform/file_lock.h"

#include "platform/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace tavro::platform {

UniqueFd openLockFile(const std::string &path, unsigned mode)
{
    int fd;
    do
        fd = ::open(onSystem(path), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
    while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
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
