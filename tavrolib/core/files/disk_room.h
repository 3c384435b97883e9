// Whether a file system has room for a write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::files {

// Whether the file system that holds `path` (or its nearest existing
// folder) has more than `size` bytes free; one that reports no free space
// at all, or cannot be asked, counts as having room.
bool hasRoomFor(uint64_t size, const std::string &path);

// Many files written into one folder (an installation): while a batch for
// that folder lives on this thread, its file system is asked for its free
// space once, and each file checked for the folder is counted against that
// answer with an allowance for blocks and bookkeeping. The file system is
// asked again only when the rest might not hold the next file, and then
// decides as without a batch. A write that still finds the disk full (filled
// by another program meanwhile) fails as it would without a batch. Batches
// nest; the innermost one counts.
class RoomBatch {
public:
    explicit RoomBatch(std::string_view folder);
    ~RoomBatch();
    RoomBatch(const RoomBatch &) = delete;
    RoomBatch &operator=(const RoomBatch &) = delete;

private:
    friend bool hasRoomFor(uint64_t size, const std::string &path);

    RoomBatch *outer_;
    std::string folder_;  // '/'-separated, without a trailing '/'
    std::optional<uint64_t> left_;  // bytes still thought free; none before the first answer
};

}  // namespace tavro::files
