// Many files copied into one folder or one tree, as an installation copies
// them, whatever command asked for it.
#pragma once

#include "core/files/disk_room.h"
#include "platform/local_path.h"
#include "platform/replacement_file.h"

#include <string_view>
#include <vector>

namespace tavro::files {

// While a batch lives on this thread, the copies into `target` share their
// costs: each file is renamed into place without a flush of its own, its
// writing started by a thread of the batch (a group of files at a time)
// while the next files are copied, and the file systems written to are
// flushed once when the batch ends (a killed copy still leaves each file old
// or new); the target's file system is asked for its free space once and
// every file counted against the answer; a target folder searched for a
// name in another letter case is listed once and watched. The copies
// themselves (in-kernel where the file systems allow it) are those of
// versionCopyOrMove.
class CopyBatch {
public:
    CopyBatch(std::string_view target, RoomReach reach) : room_(target, reach) {}
    CopyBatch(const CopyBatch &) = delete;
    CopyBatch &operator=(const CopyBatch &) = delete;

    // Ends the batch's writing: flushes what it wrote and returns what did
    // not reach the disk (platform::FlushBatch::finish). A batch not
    // finished so finishes when it ends, without an answer.
    std::vector<platform::FlushFailure> finish() { return flush_.finish(); }

private:
    // Declared first, so it ends last: the flush comes after everything else.
    platform::FlushBatch flush_;
    RoomBatch room_;
    platform::CaseLookupBatch lookups_;
};

}  // namespace tavro::files
