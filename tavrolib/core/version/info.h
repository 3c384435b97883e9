// Reads a version block (the structure of a Windows version resource) the
// way VerQueryValue reads one. A path names a value by the keys of the
// blocks that lead to it, each after a backslash, compared ASCII
// case-insensitively:
//   "\"                                 the fixed file information
//   "\VarFileInfo\Translation"          the translation table
//   "\StringFileInfo\040904B0\Comments" a string of a string table
// Every length in the block is checked against the block that holds it; a
// value whose block is corrupt is not found.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::core {

// The 13 fields of the fixed file information, in block order: signature,
// structure version, file version high and low, product version high and
// low, flags mask, flags, system, type, subtype, date high and low.
using FixedFileInfo = std::array<uint32_t, 13>;

inline constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;

class VersionInfo {
public:
    // `block` as read from a file; an empty or corrupt block finds nothing.
    explicit VersionInfo(std::vector<uint8_t> block);

    // The bytes of the value at `path`.
    std::optional<std::span<const uint8_t>> value(std::u16string_view path) const;
    // The text value at `path`, up to its terminating zero.
    std::optional<std::u16string> text(std::u16string_view path) const;
    // The fixed file information, when the root holds all of it.
    std::optional<FixedFileInfo> fixedInfo() const;
    // The first entry of the translation table: language in the low 16 bits,
    // code page in the high 16 bits.
    std::optional<uint32_t> firstTranslation() const;

private:
    struct Block;
    std::optional<Block> parse(size_t offset, size_t limit) const;
    std::optional<Block> find(std::u16string_view path) const;
    uint16_t unit(size_t offset) const;

    std::vector<uint8_t> data_;
};

}  // namespace tavro::core
