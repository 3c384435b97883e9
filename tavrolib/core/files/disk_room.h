// Whether a file system has room for a write.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::files {

// Whether the file system that holds `path` (or its nearest existing
// folder) has more than `size` bytes free; one that reports no free space
// at all, or cannot be asked, counts as having room.
bool hasRoomFor(uint64_t size, const std::string &path);

}  // namespace tavro::files
