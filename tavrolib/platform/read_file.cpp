/*
 * Reads files whole: readWholeFile opens a path given in library text and hands its descriptor to
 * readAll, which appends 4096-byte chunks until end or error.
 */
#include "platform/read_file.h"

#include "platform/system_text.h"

#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tavro::platform {

std::string readAll(int fd, bool *ok)
{
    std::string data;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // An interrupted read is retried rather than taken as an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (ok)
                *ok = n == 0;
            return data;
        }
        data.append(buf, static_cast<size_t>(n));
    }
}

std::string readWholeFile(const std::string &path)
{
    UniqueFd fd(::open(onSystem(path), O_RDONLY | O_CLOEXEC));
    return fd.valid() ? readAll(fd.get()) : std::string();
}

}  // namespace tavro::platform
