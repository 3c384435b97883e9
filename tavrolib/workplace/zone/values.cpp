// Values, texts and ranges of the data area.
#include "workplace/zone/zone.h"
#include "tavrolib/c01_zone.h"

#include <cstring>

using namespace tavro::zone;

namespace {

// The byte offset of `position` for elements of `width` bytes, or -1 when it
// lies outside the data area (the spare bytes take the rest of a wide value).
inline int64_t offsetOf(int32_t position, TavroBool asIndex, int width)
{
    // With asIndex the position counts elements of width bytes, otherwise bytes: position 3 is
    // byte 12 for an int read as index and byte 3 otherwise.
    int64_t offset = asIndex ? int64_t{position} * width : position;
    if (!open() || offset < 0 || offset >= state.size)
        return -1;
    return offset;
}

// Where a write of a value goes, or null when it is refused.
unsigned char *writeTarget(int32_t position, TavroBool asIndex, int width)
{
    int64_t offset = offsetOf(position, asIndex, width);
    // The write is refused while another program holds the private or the read-only owner byte;
    // with a private copy in use, lockedByOther(false) never refuses.
    if (offset < 0 || lockedByOther(false))
        return nullptr;
    return state.data + offset;
}

template <class Char>
TavroBool storeText(int32_t position, TavroBool asIndex, const Char *text, int32_t maximum)
{
    constexpr int width = sizeof(Char);
    int64_t offset = offsetOf(position, asIndex, width);
    if (offset < 0 || lockedByOther(false) || !text)
        return 0;
    bool changed = false;
    bool stored = false;
    // The terminator is written and counted like any other character, so maximum 3 with "ab"
    // writes 'a', 'b' and 0; a maximum of 0 or less sets no limit.
    for (int64_t i = 0;; ++i) {
        if (maximum > 0 && i >= maximum)
            break;
        int64_t at = offset + i * width;
        // Reaching the end of the data area returns false, and the characters written before it
        // stay in place.
        if (at >= state.size) {
            stored = false;
            break;
        }
        unsigned char *p = state.data + at;
        if constexpr (width == 1) {
            changed |= *p != static_cast<unsigned char>(text[i]);
            *p = static_cast<unsigned char>(text[i]);
        } else {
            auto c = static_cast<uint16_t>(text[i]);
            changed |= load16(p) != c;
            store16(p, c);
        }
        stored = true;
        if (text[i] == 0)
            break;
    }
    // The change flags are set once, and only when some byte differs from what the area held.
    if (changed)
        markChanged();
    return stored;
}

// first..last inclusive, within the data area and first below last.
bool validRange(int32_t first, int32_t last)
{
    // Both ends are inclusive, and first must be strictly below last.
    return open() && first >= 0 && first < last && static_cast<uint32_t>(last) < state.size;
}

}  // namespace

int32_t C01_GetLen()
{
    return open() ? static_cast<int32_t>(state.size) : 0;
}

int32_t C01_GetCharLen()
{
    return C01_GetLen();
}

int32_t C01_GetWideLen()
{
    // Only whole elements are counted: a data area of 7 bytes has 3 wide characters and 1 int.
    return C01_GetLen() / 2;
}

int32_t C01_GetIntLen()
{
    return C01_GetLen() / 4;
}

uint8_t C01_GetChar(int32_t position, TavroBool asIndex)
{
    int64_t offset = offsetOf(position, asIndex, 1);
    // An offset outside the area, or a closed zone, reads as 0.
    return offset < 0 ? 0 : state.data[offset];
}

uint16_t C01_GetWideChar(int32_t position, TavroBool asIndex)
{
    int64_t offset = offsetOf(position, asIndex, 2);
    return offset < 0 ? 0 : load16(state.data + offset);
}

int32_t C01_GetInt(int32_t position, TavroBool asIndex)
{
    int64_t offset = offsetOf(position, asIndex, 4);
    return offset < 0 ? 0 : static_cast<int32_t>(load32(state.data + offset));
}

char *C01_GetString(int32_t position, TavroBool asIndex)
{
    int64_t offset = offsetOf(position, asIndex, 1);
    // The pointer points into the zone's own memory and stays usable only while the zone is open.
    return offset < 0 ? nullptr : reinterpret_cast<char *>(state.data + offset);
}

char16_t *C01_GetWString(int32_t position, TavroBool asIndex)
{
    int64_t offset = offsetOf(position, asIndex, 2);
    return offset < 0 ? nullptr : reinterpret_cast<char16_t *>(state.data + offset);
}

TavroBool C01_SetChar(int32_t position, TavroBool asIndex, uint8_t value)
{
    unsigned char *p = writeTarget(position, asIndex, 1);
    if (!p)
        return 0;
    // Comparing before the store lets a write of an unchanged value leave the change flags alone.
    if (*p != value)
        markChanged();
    *p = value;
    return 1;
}

TavroBool C01_SetWideChar(int32_t position, TavroBool asIndex, uint16_t value)
{
    unsigned char *p = writeTarget(position, asIndex, 2);
    if (!p)
        return 0;
    if (load16(p) != value)
        markChanged();
    store16(p, value);
    return 1;
}

TavroBool C01_SetInt(int32_t position, TavroBool asIndex, int32_t value)
{
    unsigned char *p = writeTarget(position, asIndex, 4);
    if (!p)
        return 0;
    auto bits = static_cast<uint32_t>(value);
    if (load32(p) != bits)
        markChanged();
    store32(p, bits);
    return 1;
}

TavroBool C01_SetString(int32_t position, TavroBool asIndex, const char *text, int32_t maximum)
{
    return storeText(position, asIndex, text, maximum);
}

TavroBool C01_SetWString(int32_t position, TavroBool asIndex, const char16_t *text, int32_t maximum)
{
    return storeText(position, asIndex, text, maximum);
}

TavroBool C01_ClearPrivateZone(int32_t first, int32_t last)
{
    // Clears this process's data area, which is the private copy when one is used; first 10 and
    // last 19 clear 10 bytes.
    if (!validRange(first, last) || lockedByOther(false))
        return 0;
    std::memset(state.data + first, 0, static_cast<std::size_t>(last - first) + 1);
    return 1;
}

TavroBool C01_ClearSharedZone(int32_t first, int32_t last)
{
    // This writes the shared area directly, so the lock check is for the shared zone even while a
    // private copy is in use.
    if (!validRange(first, last) || lockedByOther(true))
        return 0;
    std::memset(sharedData() + first, 0, static_cast<std::size_t>(last - first) + 1);
    return 1;
}

TavroBool C01_SharedZoneToPrivate(int32_t first, int32_t last)
{
    // Needs a private copy, and reading from the shared area takes no lock check here.
    if (!validRange(first, last) || !state.privateCopy)
        return 0;
    std::memcpy(state.data + first, sharedData() + first, static_cast<std::size_t>(last - first) + 1);
    return 1;
}

TavroBool C01_PrivateZoneToShared(int32_t first, int32_t last)
{
    if (!validRange(first, last) || !state.privateCopy || lockedByOther(true))
        return 0;
    std::memcpy(sharedData() + first, state.data + first, static_cast<std::size_t>(last - first) + 1);
    return 1;
}
