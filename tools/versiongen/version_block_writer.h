// Builds a version block: the structure of a Windows version resource
// (VS_VERSIONINFO with fixed file information, one string table and the
// translation table), as bytes, little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::versiongen {

// File types of the fixed information.
inline constexpr uint32_t kFileTypeApp = 1;
inline constexpr uint32_t kFileTypeDll = 2;

struct VersionBlockFields {
    // major, minor, release, build
    std::array<uint16_t, 4> fileVersion{};
    std::array<uint16_t, 4> productVersion{};
    uint32_t fileFlags = 0;
    uint32_t fileOs = 0;
    uint32_t fileType = kFileTypeApp;
    uint32_t fileSubtype = 0;
    uint64_t fileDate = 0;
    // Key of the string table and its translation entry.
    uint16_t language = 0x0409;
    uint16_t codePage = 0x04B0;
    // Without it the block has no VarFileInfo\Translation.
    bool withTranslation = true;
    // Names and values of the string table, UTF-8, in this order.
    std::vector<std::pair<std::string, std::string>> strings;
};

// The block; throws std::invalid_argument when a text is not valid UTF-8 or
// the block would exceed the 65535 bytes its 16-bit length can describe.
std::vector<uint8_t> buildVersionBlock(const VersionBlockFields &fields);

// UTF-8 to UTF-16; throws std::invalid_argument on malformed input.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace tavro::versiongen
