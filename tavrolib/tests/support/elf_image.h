// A minimal ELF file for tests: a header and the sections ".data" (a
// decoy), ".tavro_version" and ".shstrtab", in either class and byte order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavro::test {

struct ElfImage {
    std::vector<uint8_t> bytes;
    // File offsets of the parts that tests corrupt.
    size_t sectionHeaders;  // the table; entry 2 describes .tavro_version
    size_t entrySize;
    // Header fields: section header offset, count and name-table index.
    size_t shoffField, shnumField, shstrndxField;
};

ElfImage buildElfImage(std::span<const uint8_t> versionBlock, bool is64, bool bigEndian);

// Offsets of the fields of one section header.
struct ElfSectionFields {
    size_t name, type, offset, size, link;
};
ElfSectionFields elfSectionFields(bool is64);

}  // namespace tavro::test
