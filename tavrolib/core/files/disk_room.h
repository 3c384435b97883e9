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

// What a batch counts: the files of its folder, or of its folder and every
// folder below it (a tree copy).
enum class RoomReach { Folder, Tree };

// Many files written into one folder or tree (an installation): while a
// batch for that folder lives on this thread, its file system is asked for
// its free space once, and each file checked for the folder (or tree) is
// counted against that answer with an allowance for blocks and bookkeeping. The file system is
// asked again only when the rest might not hold the next file, and then
// decides as without a batch. A write that still finds the disk full (filled
// by another program meanwhile) fails as it would without a batch. Batches
// nest; the innermost one counts.
class RoomBatch {
public:
    explicit RoomBatch(std::string_view folder, RoomReach reach = RoomReach::Folder);
    ~RoomBatch();
    RoomBatch(const RoomBatch &) = delete;
    RoomBatch &operator=(const RoomBatch &) = delete;

private:
    friend bool hasRoomFor(uint64_t size, const std::string &path);

    // Whether a file in `folder` is counted by this batch.
    bool counts(const std::string &folder) const;

    RoomBatch *outer_;
    RoomReach reach_;
    std::string folder_;  // '/'-separated, without a trailing '/'
    std::optional<uint64_t> left_;  // bytes still thought free; none before the first answer
};

}  // namespace tavro::files
