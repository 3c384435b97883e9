// A lock on a whole folder, for files that several programs, possibly of
// different users, change together (log files that are appended to and
// replaced in turn). The folder itself is locked with flock, so no lock
// file is left beside the files.
#pragma once

#include "platform/unique_fd.h"

#include <string>

namespace tavro::platform {

// Waits for an exclusive flock on the folder `path`; the lock lasts as long
// as the returned descriptor. Invalid when the folder cannot be opened.
UniqueFd lockFolder(const std::string &path);

}  // namespace tavro::platform
