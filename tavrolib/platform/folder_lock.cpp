/*
 * Opens the folder itself as a read-only directory and holds an exclusive flock on that descriptor
 * through lockFd, which retries interrupted waits.
 */
#include "platform/folder_lock.h"

#include "platform/system_text.h"

#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

namespace tavro::platform {

UniqueFd lockFolder(const std::string &path)
{
    UniqueFd fd(::open(onSystem(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || !lockFd(fd.get(), LOCK_EX))
        return {};
    return fd;
}

}  // namespace tavro::platform
