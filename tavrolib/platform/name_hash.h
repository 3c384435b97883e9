// A short, stable hash of a text for deriving file and object names
// (64-bit FNV-1a, written as 16 lower-case hex digits).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::platform {

inline std::string nameHash(std::string_view text)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4)
        out[static_cast<size_t>(i)] = digits[h & 0xf];
    return out;
}

}  // namespace tavro::platform
