// Read-modify-write of a whole file that several processes may change at the
// same time.
//
// The updater holds an exclusive lock on a companion lock file (".NAME.lock"
// in the same folder) from before it reads the current content until the new
// content has replaced the file, so no writer works from a stale copy and
// nothing another writer stored is lost. The new content goes to a temporary
// file beside the old one, is flushed and renamed over it, so a writer that
// dies midway leaves the old or the new file, never a torn one. Readers need
// no lock.
#pragma once

#include "platform/file_snapshot.h"
#include "platform/unique_fd.h"

#include <string>
#include <string_view>

namespace tavro::platform {

class LockedUpdate {
public:
    // Waits for the lock of `path`, then reads the file. The folder must exist.
    explicit LockedUpdate(std::string path);

    bool locked() const { return lock_.valid(); }
    // The file as it is while the lock is held.
    const FileSnapshot &current() const { return current_; }
    // Replaces the file with `content`, keeping its permission bits (a new
    // file gets 0666 less the umask). Afterwards current() describes the new
    // file. False when not locked, when the current file is there but could
    // not be read (it is never replaced unseen), or on any failure.
    bool replace(std::string_view content);

private:
    std::string path_;
    UniqueFd lock_;
    FileSnapshot current_;
};

// The companion lock file of `path`.
std::string lockFileOf(const std::string &path);

}  // namespace tavro::platform
