/*
 * Lays out a small ELF file in memory: the header, an 8-byte ".data" decoy, the given version
 * block, the section name table and four section headers. Fields the size of an address are 8
 * bytes in the 64-bit class and 4 in the 32-bit one. The returned offsets let tests find and
 * overwrite the header fields and the table.
 */
#include "support/elf_image.h"

#include "support/byte_writer.h"

#include <string_view>

namespace tavro::test {

namespace {

// The name table; section headers refer to names by offset into it, so ".data" starts at 1,
// ".tavro_version" at 7 and ".shstrtab" at 22, and the whole table is 32 bytes.
constexpr std::string_view kNames("\0.data\0.tavro_version\0.shstrtab\0", 32);
constexpr uint32_t kDataName = 1, kVersionName = 7, kNamesName = 22;
constexpr uint32_t kProgBits = 1, kStrTab = 3;

// Rounds up to a multiple: align(60, 4) is 60 and align(61, 4) is 64.
size_t align(size_t at, size_t to) { return (at + to - 1) / to * to; }

}  // namespace

ElfSectionFields elfSectionFields(bool is64)
{
    return is64 ? ElfSectionFields{0, 4, 24, 32, 40} : ElfSectionFields{0, 4, 16, 20, 24};
}

ElfImage buildElfImage(std::span<const uint8_t> versionBlock, bool is64, bool bigEndian)
{
    ByteWriter w(bigEndian);
    // Writes an address-sized field: 8 bytes in the 64-bit class, 4 otherwise.
    auto word = [&](size_t at, uint64_t v) { is64 ? w.u64(at, v) : w.u32(at, static_cast<uint32_t>(v)); };
    size_t headerSize = is64 ? 64 : 52;

    w.text(0, "\x7f" "ELF");
    w.u8(4, is64 ? 2 : 1);
    w.u8(5, bigEndian ? 2 : 1);
    w.u8(6, 1);
    w.u16(16, 3);  // shared object
    w.u16(18, is64 ? 62 : 3);
    w.u32(20, 1);
    w.u16(is64 ? 52 : 40, static_cast<uint16_t>(headerSize));

    size_t data = headerSize;
    w.text(data, "decoy!!!");
    // The version block follows the decoy on a 4-byte boundary: offset 72 in the 64-bit class and
    // 60 in the 32-bit class.
    size_t version = align(data + 8, 4);
    w.bytes(version, versionBlock.data(), versionBlock.size());
    size_t names = version + versionBlock.size();
    w.text(names, kNames);

    ElfImage image{};
    image.entrySize = is64 ? 64 : 40;
    image.sectionHeaders = align(names + kNames.size(), 8);
    image.shoffField = is64 ? 40 : 32;
    image.shnumField = is64 ? 60 : 48;
    image.shstrndxField = is64 ? 62 : 50;
    word(image.shoffField, image.sectionHeaders);
    // The entry size field sits just before the count field.
    w.u16(image.shnumField - 2, static_cast<uint16_t>(image.entrySize));
    w.u16(image.shnumField, 4);
    w.u16(image.shstrndxField, 3);

    ElfSectionFields f = elfSectionFields(is64);
    struct Entry {
        uint32_t name, type;
        size_t offset, size;
    };
    // Entry 0 is the empty entry; entry 3 is the name table, which shstrndx points at.
    const Entry entries[] = {{0, 0, 0, 0},
                             {kDataName, kProgBits, data, 8},
                             {kVersionName, kProgBits, version, versionBlock.size()},
                             {kNamesName, kStrTab, names, kNames.size()}};
    size_t at = image.sectionHeaders;
    for (const Entry &e : entries) {
        w.u32(at + f.name, e.name);
        w.u32(at + f.type, e.type);
        word(at + f.offset, e.offset);
        word(at + f.size, e.size);
        at += image.entrySize;
    }
    // The writes to each entry stop after its size field, so without this the file would end
    // before the last entry does.
    w.grow(at);
    image.bytes = w.take();
    return image;
}

}  // namespace tavro::test
