// A regular file opened for bounded reads of binary structures: every read
// names its offset and length and fails rather than run past the end.
#pragma once

#include "platform/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavro::platform {

class BinaryFile {
public:
    // Opens `path` for reading; only a regular file opens (a directory or a
    // pipe does not, and opening never blocks).
    explicit BinaryFile(const std::string &path);

    bool isOpen() const { return fd_.valid(); }
    uint64_t size() const { return size_; }
    // Reads exactly `length` bytes at `offset`; false when they are not all there.
    bool read(uint64_t offset, void *out, size_t length) const;
    // `length` bytes at `offset`, or empty when they are not all there.
    std::vector<uint8_t> bytes(uint64_t offset, size_t length) const;

private:
    bool fits(uint64_t offset, size_t length) const
    {
        return isOpen() && offset <= size_ && length <= size_ - offset;
    }

    UniqueFd fd_;
    uint64_t size_ = 0;
};

// Integers at offsets of a buffer the caller has checked to be long enough,
// in the byte order of the structure they belong to.
class Fields {
public:
    Fields(const uint8_t *data, bool bigEndian) : data_(data), big_(bigEndian) {}
    uint16_t u16(size_t offset) const { return static_cast<uint16_t>(get(offset, 2)); }
    uint32_t u32(size_t offset) const { return static_cast<uint32_t>(get(offset, 4)); }
    uint64_t u64(size_t offset) const { return get(offset, 8); }

private:
    uint64_t get(size_t offset, size_t width) const
    {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i) {
            size_t at = big_ ? i : width - 1 - i;
            v = v << 8 | data_[offset + at];
        }
        return v;
    }

    const uint8_t *data_;
    bool big_;
};

}  // namespace tavro::platform
