// What the file system says about one path: its kind, size, times,
// permission bits and identity, and the few of them the modules change.
//
// Read-only in the suite's sense is a file without any write permission bit.
// It is also the lock of a record in the record database, so it is read and
// set exactly, whoever the process runs as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavro::platform {

enum class FileKind { None, File, Folder, Other };

struct FileStatus {
    FileKind kind = FileKind::None;
    uint64_t size = 0;
    unsigned mode = 0;  // permission bits
    uint64_t device = 0;
    uint64_t inode = 0;
    // Nanoseconds since 1970-01-01 UTC. `created` is the birth time where
    // the file system keeps one, otherwise the modification time.
    int64_t modified = 0;
    int64_t accessed = 0;
    int64_t created = 0;

    bool exists() const { return kind != FileKind::None; }
    bool isFile() const { return kind == FileKind::File; }
    bool isFolder() const { return kind == FileKind::Folder; }
    bool readOnly() const { return exists() && (mode & 0222) == 0; }
};

// The status of `path`, symbolic links followed (a dangling link is None).
FileStatus fileStatus(const std::string &path);

// The status of `path` itself: a symbolic link is Other.
FileStatus linkStatus(const std::string &path);

// Whether both paths name the same existing file (device and inode).
bool sameFile(const std::string &a, const std::string &b);

// Sets the access and modification times (nanoseconds since 1970 UTC); a
// time that is not given stays.
bool setFileTimes(const std::string &path, std::optional<int64_t> accessed,
                  std::optional<int64_t> modified);

// Makes `path` read-only (every write bit removed) or writable (the owner
// gets write permission). True when it is so afterwards.
bool setReadOnly(const std::string &path, bool on);

// The folder part of `path`: "." for a bare name, "/" for a name right
// under the root.
std::string folderOf(const std::string &path);

// The name after the last '/' of `path` (all of it when there is none).
std::string baseName(const std::string &path);

// `path` with every symbolic link, "." and ".." resolved; empty when it
// cannot be resolved.
std::string realPath(const std::string &path);

// The nearest folder that exists among `path` and the folders above it
// (a relative path ends at "."); empty when none does.
std::string existingFolderOf(const std::string &path);

}  // namespace tavro::platform
