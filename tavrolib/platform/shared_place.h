// The place every user of the workstation shares: the common application
// data folder (special folder 4100, /var/lib; under TAVRO_ROOT below it),
// where the machine's registry store, the common logs, definitions and
// settings live.
//
// The package makes the suite's folders there (tavro/, TAVRO/) owned by the
// group "tavro" with the setgid bit, so what a user creates inside belongs
// to that group. Whatever the user's umask, what the library creates there
// gets the owner's permissions for the group as well (a file 0664, a folder
// 2775 with the setgid bit), so the next user of the group can change,
// replace and lock what the first one created. Elsewhere nothing changes.
#pragma once

#include "platform/unique_fd.h"

#include <string>
#include <sys/types.h>

namespace tavro::platform {

// Whether `path` (absolute, in the library's code page) lies below the
// common application data folder.
bool inSharedPlace(const std::string &path);

// The permission bits a new file or folder at `path` gets for `mode`: in the
// shared place the group also gets the owner's bits (and a folder the
// setgid bit), elsewhere `mode` itself.
mode_t sharedMode(const std::string &path, mode_t mode, bool folder = false);

// After the file `path`, open as `fd`, was created: in the shared place
// the group gets the owner's bits of what the umask left. False when that
// failed.
bool shareCreatedFile(int fd, const std::string &path);

// After the folder `path` was created: in the shared place the group gets
// the owner's bits and the setgid bit (2775 under the usual umask). False
// when that failed.
bool shareCreatedFolder(const std::string &path);

// Opens `path` with `flags` (O_CLOEXEC and O_NOFOLLOW added), creating it
// with `mode` less the umask when missing; a file it created in the shared
// place is shared as shareCreatedFile says. Invalid on failure, errno
// telling why.
UniqueFd openOrCreate(const std::string &path, int flags, mode_t mode);

}  // namespace tavro::platform
