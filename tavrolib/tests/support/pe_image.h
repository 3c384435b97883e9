// A minimal PE file for tests: headers and one section ".rsrc" whose
// resource tree holds an icon resource (type 3) before the version resource
// (type 16), so a reader that takes the wrong type finds the wrong bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavro::test {

struct PeImage {
    std::vector<uint8_t> bytes;
    // File offsets of the parts that tests corrupt.
    size_t peSignature;        // "PE\0\0", followed by the COFF header
    size_t optionalHeader;
    size_t resourceDirectory;  // data directory 2: RVA, size
    size_t sectionTable;
    size_t resources;          // the resource tree (root directory)
    size_t versionDataEntry;   // RVA, size of the version resource
};

// PE32 or, with `pe32Plus`, PE32+.
PeImage buildPeImage(std::span<const uint8_t> versionBlock, bool pe32Plus);

}  // namespace tavro::test
