// A file's content together with the identity of the version it was read
// from, so that a reader can tell cheaply whether the file changed since.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::platform {

// Identifies one version of a file. Files the suite shares are replaced by
// renaming a new file over the old one, so a new version is a new inode with
// new change times.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds
    unsigned mode = 0;     // permission bits

    bool operator==(const FileStamp &) const = default;
};

struct FileSnapshot {
    bool exists = false;  // a file of that name is there
    bool read = false;    // it is a regular file and `content` is all of it
    FileStamp stamp;
    std::string content;
};

// The stamp of `path` (symbolic links followed); exists false when there is
// no regular file.
bool statFile(const std::string &path, FileStamp *stamp);

// Reads `path` whole; content and stamp come from the same descriptor.
FileSnapshot readSnapshot(const std::string &path);

}  // namespace tavro::platform
