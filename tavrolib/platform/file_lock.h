// Lock files held with flock: the kernel drops the lock when the holder's
// descriptor is closed or the process dies.
#pragma once

#include "platform/unique_fd.h"

#include <string>

namespace tavro::platform {

// Opens `path` for reading and writing, creating it with `mode` (less the
// umask; in the shared place the group also gets the owner's bits, so every
// user of the group can take the lock); refuses a symbolic link. The descriptor is close-on-exec. Invalid
// on failure.
UniqueFd openLockFile(const std::string &path, unsigned mode = 0600);

// flock(fd, operation), repeated when a signal interrupts it.
bool lockFd(int fd, int operation);

// Opens `path` as openLockFile does and waits for an exclusive lock on it;
// the lock lasts as long as the returned descriptor. Invalid on failure.
UniqueFd lockExclusive(const std::string &path, unsigned mode = 0600);

}  // namespace tavro::platform
