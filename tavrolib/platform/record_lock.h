// An exclusive lock on a lock file, held as an open-file-description record
// lock (fcntl F_OFD_SETLKW). Unlike flock, such locks are carried to the
// server by network file systems, so programs on different computers that
// share a folder keep each other out. The kernel releases the lock when the
// holder closes its descriptor or dies. Two holders in the same process
// exclude each other too (each lock belongs to its own open file).
#pragma once

#include "platform/unique_fd.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::platform {

class RecordLock {
public:
    // Opens (creating with 0666 less the umask) `path` and waits for the
    // exclusive lock on the whole file. held() is false on failure.
    explicit RecordLock(const std::string &path);
    ~RecordLock() = default;
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

    bool held() const { return fd_.valid(); }

    // A short note in the lock file for the next holder: its first `max`
    // bytes, empty when there is none or the lock is not held.
    std::string note(std::size_t max) const;
    // Replaces the note with `text` (empty: takes it away); false when it
    // cannot be written. A note is on the disk when this returns, so that
    // the next holder finds it even after a power cut; taking it away is
    // not flushed, as a note the next holder finds without need can only
    // send it to look where nothing is left to clear.
    bool setNote(std::string_view text);

private:
    UniqueFd fd_;
};

}  // namespace tavro::platform
