#include "platform/record_lock.h"

#include "platform/system_text.h"

#include <cerrno>
#include <fcntl.h>

namespace tavro::platform {

RecordLock::RecordLock(const std::string &path)
{
    UniqueFd fd(::open(onSystem(path), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd.valid())
        return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file
    while (::fcntl(fd.get(), F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR)
            return;
    }
    fd_ = std::move(fd);
}

}  // namespace tavro::platform
