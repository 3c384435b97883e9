// Writes integers in little-endian order at fixed offsets of a byte buffer
// the caller has sized; the counterpart of Fields (binary_file.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavro::platform {

inline void putLittleEndian(uint8_t *data, size_t offset, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i, value >>= 8)
        data[offset + i] = static_cast<uint8_t>(value);
}

}  // namespace tavro::platform
