// Plain file operations the modules share.
#pragma once

#include "platform/unique_fd.h"

#include <string>
#include <string_view>

namespace tavro::platform {

// Opens `path` with the flags of open(2) (O_CLOEXEC is always added); an
// invalid descriptor on failure, errno telling why.
UniqueFd openFile(const std::string &path, int flags, int mode = 0666);

// Whether `path` names an existing regular file (symbolic links followed).
bool fileExists(const std::string &path);

// Removes the file `path`; true when it is gone afterwards.
bool removeFile(const std::string &path);

// Writes `content` as the whole new content of `path`: a temporary file
// beside it is written, flushed and renamed over it, so readers see the old
// or the new content, never a torn one. The new file gets the permission
// bits `mode`; a negative mode means 0666 less the process umask. In the
// shared place (shared_place.h) the group also gets the owner's bits.
// False on any failure, also when the new content is in place but its
// folder could not be flushed: then it may not outlast a power cut.
bool writeFile(const std::string &path, std::string_view content, int mode = 0644);

// Flushes the folder that holds `path`, so that a rename into it is
// durable; false, errno telling why, when it cannot be opened or flushed.
bool syncFolderOf(const std::string &path);

// Creates the folder `path` and every missing folder above it (mode 0777
// less the umask; in the shared place group-writable and setgid); true when
// it exists afterwards.
bool makeFolders(const std::string &path);

// Clears the read-only state of the file `path` (no write permission bits)
// by giving its owner write permission. True when there is no such file or
// this process may write it afterwards.
bool makeWritable(const std::string &path);

}  // namespace tavro::platform
