// Copying and moving files and folders.
#pragma once

#include <string>

namespace tavro::platform {

// What a copy gets in place of the source's flags and read-only state.
struct CopyMarks {
    bool archive = false;
    bool system = false;
    bool readOnly = false;
};

// Copies the regular file `from` to `to` with its content, permission bits,
// times and flags, as a new version of `to` (replacement_file.h). With
// `replace` false an existing `to` stays and the copy fails. False when
// `from` is no regular file or `to` is the same file as `from`.
// With `marks`, the copy has them instead of the source's flags and
// read-only state when it takes the place of `to` (a read-only copy keeps
// the source's bits less every write bit, a writable one gains the owner's);
// `*marked` tells whether every flag could be set.
bool copyFile(const std::string &from, const std::string &to, bool replace, const CopyMarks *marks = nullptr,
              bool *marked = nullptr);

// Renames `from` to `to`, replacing a file `to` when `replace` is set. A file
// (not a folder) is moved across file systems by copying and removing it.
bool moveFile(const std::string &from, const std::string &to, bool replace);

// Creates one folder (mode 0777 less the umask); true when it is there.
bool makeFolder(const std::string &path);

// Removes an empty folder; true when it is gone.
bool removeFolder(const std::string &path);

}  // namespace tavro::platform
