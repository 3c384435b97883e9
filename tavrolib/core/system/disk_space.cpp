// Module C00: free and total space of file systems, and the free-space
// limits.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"
#include "platform/volumes.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace tavro;

namespace {

constexpr int32_t kFirstLetter = 65;
constexpr int32_t kLastDriveNumber = 26;
constexpr uint64_t k2GB = 0x80000000ull;
constexpr uint64_t kMegabyte = 1024 * 1024;

// Four free-space limits by index, each 0 until set.
std::array<int32_t, 4> limits{};

bool validIndex(int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(limits.size());
}

std::optional<platform::VolumeSpace> spaceOf(std::string_view path)
{
    // A path that is too long or starts with a drive letter has no space here.
    if (path.size() >= paths::kMaxPath || paths::hasDrive(path))
        return std::nullopt;
    return platform::volumeSpace(path.empty() ? std::string(".") : paths::localPath(path));
}

}  // namespace

int32_t C00_GetDiskSpace(int32_t letter, const char *path, uint32_t *high, TavroBool free, int32_t)
{
    // Drive letters name no place on this system.
    if (letter >= kFirstLetter || (letter >= 1 && letter <= kLastDriveNumber))
        return 0;
    auto space = spaceOf(text::view(path));
    if (!space)
        return 0;
    // Bit 0 of free picks the available space; otherwise the total is used.
    uint64_t bytes = (free & 1) ? space->available : space->total;
    if (high)
        *high = static_cast<uint32_t>(bytes >> 32);
    else if (bytes >> 32)
        return -1;
    // Only the low 32 bits are returned as a signed number, so 3 GiB (0xC0000000) comes back
    // negative.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes));
}

int32_t C00_SetFreeDiskSpLimit100k(int32_t index, int32_t limit)
{
    if (!validIndex(index))
        return 0;
    limits[static_cast<std::size_t>(index)] = limit;
    return limit;
}

int32_t C00_GetFreeDiskSpLimit100k(int32_t index)
{
    return validIndex(index) ? limits[static_cast<std::size_t>(index)] : 0;
}

const char *C00_FreeDiskSpaceUnderLimit(int32_t index, const char *path)
{
    static ResultBuffer<40> result;
    std::string_view text = text::view(path);
    auto space = spaceOf(text);
    // Free space is capped at 2 GiB; a path with no space counts as 0.
    uint64_t free = std::min(space ? space->available : 0, k2GB);
    // Tenths of a megabyte: 1.5 MB gives 15, and the 2 GiB cap gives 20480.
    int32_t tenths = static_cast<int32_t>(free * 10 / kMegabyte);
    // At or above the limit the result is the empty text; free 15 with limit 20 gives "(1.5 MB)".
    if (tenths >= C00_GetFreeDiskSpLimit100k(index))
        return result.set("");
    char line[40];
    // A path with a drive letter gets no space from spaceOf, so free counts as 0 and the text
    // starts with "C: ".
    int n = paths::hasDrive(text) ? std::snprintf(line, sizeof line, "%c: ", text[0]) : 0;
    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "(%d.%01d MB)", tenths / 10, tenths % 10);
    return result.set(line);
}
