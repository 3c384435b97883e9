// Executables with a version block for the copy and comparison tests.
#pragma once

#include "support/elf_image.h"
#include "support/pe_image.h"
#include "support/version_files.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavro::test {

inline std::vector<uint8_t> versionBlock(std::array<uint16_t, 4> version)
{
    versiongen::VersionBlockFields fields = sampleVersionFields();
    fields.fileVersion = version;
    return versiongen::buildVersionBlock(fields);
}

// A shared object of this machine (x86-64) with file version `version`.
inline std::vector<uint8_t> elfLibrary(std::array<uint16_t, 4> version)
{
    return buildElfImage(versionBlock(version), true, false).bytes;
}

// A PE library (or, without `library`, a PE program) as real ones are laid
// out: the relocation table offset of the DOS header is 64.
inline std::vector<uint8_t> peFile(std::array<uint16_t, 4> version, bool library)
{
    PeImage image = buildPeImage(versionBlock(version), false);
    image.bytes[24] = 64;
    if (!library)
        image.bytes[image.peSignature + 4 + 18 + 1] &= static_cast<uint8_t>(~0x20);
    return image.bytes;
}

inline std::string asText(const std::vector<uint8_t> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace tavro::test
