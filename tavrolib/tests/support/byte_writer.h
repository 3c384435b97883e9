// Writes integers at fixed offsets of a growing byte buffer, in a chosen
// byte order: the way the test images of binary formats are laid out.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tavro::test {

class ByteWriter {
public:
    explicit ByteWriter(bool bigEndian = false) : big_(bigEndian) {}

    void u8(size_t at, uint8_t v) { put(at, v, 1); }
    void u16(size_t at, uint16_t v) { put(at, v, 2); }
    void u32(size_t at, uint32_t v) { put(at, v, 4); }
    void u64(size_t at, uint64_t v) { put(at, v, 8); }
    void bytes(size_t at, const void *data, size_t size)
    {
        grow(at + size);
        if (size > 0)
            std::memcpy(data_.data() + at, data, size);
    }
    void text(size_t at, std::string_view s) { bytes(at, s.data(), s.size()); }
    void grow(size_t size)
    {
        if (data_.size() < size)
            data_.resize(size);
    }

    size_t size() const { return data_.size(); }
    std::vector<uint8_t> take() { return std::move(data_); }

private:
    void put(size_t at, uint64_t v, size_t width)
    {
        grow(at + width);
        for (size_t i = 0; i < width; ++i)
            data_[at + (big_ ? width - 1 - i : i)] = static_cast<uint8_t>(v >> (8 * i));
    }

    bool big_;
    std::vector<uint8_t> data_;
};

}  // namespace tavro::test
