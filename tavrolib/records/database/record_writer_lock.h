// The lock that record writers of a database hold while they change a
// patient folder (`_f01.rlk` in the database folder). While a writer changes
// a folder, the lock file names it; the name is taken away before the lock
// is released, so a name found by the next holder was left by a writer that
// died in the middle, and what it left in that folder is stale.
#pragma once

#include "platform/record_lock.h"

#include <cstdint>
#include <string>

namespace tavro::database {

class RecordWriterLock {
public:
    // Waits for the lock of db, then clears up after a writer that died
    // holding it: its temporary files, the older copies of its record, and
    // its patient folder (and letter folder) when nothing else is left in it.
    explicit RecordWriterLock(int32_t db);
    // Takes the folder's name away again.
    ~RecordWriterLock();
    RecordWriterLock(const RecordWriterLock &) = delete;
    RecordWriterLock &operator=(const RecordWriterLock &) = delete;

    bool held() const { return lock_.held(); }

    // Names `folder` (inside the database folder) as changed from now on;
    // false when it cannot be noted, and then it must not be changed.
    bool changing(const std::string &folder);

private:
    std::string root_;
    platform::RecordLock lock_;
    bool noted_ = false;
};

}  // namespace tavro::database
