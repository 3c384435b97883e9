// The byte layout of a zone: a 2048-byte header, the data area, 10 spare
// bytes. Fields are written at explicit offsets, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavro::zone {

inline constexpr std::size_t kHeaderSize = 2048;
inline constexpr std::size_t kSpareSize = 10;
// A zone with N data bytes takes N + 2058 bytes in all.
inline constexpr std::size_t kOverhead = kHeaderSize + kSpareSize;
// The number of registered programs, each with a change flag and a window slot.
inline constexpr int kSlots = 16;

// Offsets of the header fields.
namespace at {
// The trailing numbers are field widths in bytes; the last field, kDbPath1, ends at 1343, inside
// the 2048-byte header.
inline constexpr std::size_t kDataSize = 0;          // 4
inline constexpr std::size_t kAppWMchar = 8;         // 1
inline constexpr std::size_t kPrivateOwner = 9;      // 1
inline constexpr std::size_t kReadOnlyOwner = 10;    // 1
inline constexpr std::size_t kMsgIdent = 16;         // 4
// Occupies bytes 23 to 38, one byte per slot, ending before kOpeningWindow at 40.
inline constexpr std::size_t kChangeFlags = 23;      // 16, one per slot
inline constexpr std::size_t kOpeningWindow = 40;    // 4
// 44 + 16 × 4 = 108, where kAppWMString begins.
inline constexpr std::size_t kRunningWindows = 44;   // 16 x 4
// 301 bytes: kAppWMStringLength characters plus a terminating zero.
inline constexpr std::size_t kAppWMString = 108;     // 301
inline constexpr std::size_t kWorkplaceName = 480;   // 101
inline constexpr std::size_t kUserName = 590;        // 101
inline constexpr std::size_t kNationalJazyk = 700;   // 1
inline constexpr std::size_t kNationalJazykCode = 704;  // 2
inline constexpr std::size_t kNationalFlags = 708;   // 1
inline constexpr std::size_t kNationalDateFormat = 709;  // 1
inline constexpr std::size_t kNationalRcIdMode = 710;    // 1
inline constexpr std::size_t kCreatorAppId = 711;    // 1
inline constexpr std::size_t kVetAnimFilter = 712;   // 4
inline constexpr std::size_t kFlags1 = 716;          // 4
// 740 + 301 = 1041, so kDbPath1 starts at the next byte, 1042.
inline constexpr std::size_t kDbPath0 = 740;         // 301
inline constexpr std::size_t kDbPath1 = 1042;        // 301
}  // namespace at

inline constexpr std::size_t kAppWMStringLength = 300;
inline constexpr std::size_t kDbPathLength = 300;
inline constexpr std::size_t kNameLength = 100;

// National flags bits.
inline constexpr uint8_t kClock24 = 1u << 0;
inline constexpr uint8_t kChOneLetter = 1u << 1;

// The byte order is fixed whatever the host's: bytes 0x34 0x12 load as 0x1234.
inline uint16_t load16(const unsigned char *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t load32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

inline void store16(unsigned char *p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Stores the lowest byte first: 0x11223344 is written as 44 33 22 11.
inline void store32(unsigned char *p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace tavro::zone
