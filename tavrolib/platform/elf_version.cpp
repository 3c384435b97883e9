// The ".tavro_version" section of an ELF file (32 or 64 bit, either byte
// order), found through the section headers and their name table.
#include "platform/version_sources.h"

#include "platform/elf_kind.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tavro::platform {

namespace {

constexpr char kSectionName[] = ".tavro_version";
constexpr uint32_t kNoBits = 8;              // SHT_NOBITS: occupies no file space
constexpr uint16_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX
constexpr uint64_t kMaxSections = 0x10000;

// Where the fields lie in the headers of one ELF class.
struct Layout {
    size_t headerSize, shoff, shentsize, shnum, shstrndx;
    size_t entrySize, name, type, offset, size, link;
    bool wide;  // 64-bit offsets and sizes
};

constexpr Layout kElf32{52, 32, 46, 48, 50, 40, 0, 4, 16, 20, 24, false};
constexpr Layout kElf64{64, 40, 58, 60, 62, 64, 0, 4, 24, 32, 40, true};

struct Section {
    uint32_t name = 0, type = 0, link = 0;
    uint64_t offset = 0, size = 0;
};

struct SectionTable {
    const BinaryFile &file;
    const Layout &layout;
    bool bigEndian;
    uint64_t offset;     // not beyond the end of the file
    uint64_t entrySize;  // at least layout.entrySize

    // Index and entry size are both below 2^16, so the offset cannot wrap.
    std::optional<Section> at(uint64_t index) const
    {
        uint8_t entry[64];
        if (index >= kMaxSections || !file.read(offset + index * entrySize, entry, layout.entrySize))
            return std::nullopt;
        Fields f(entry, bigEndian);
        Section s;
        s.name = f.u32(layout.name);
        s.type = f.u32(layout.type);
        s.link = f.u32(layout.link);
        s.offset = layout.wide ? f.u64(layout.offset) : f.u32(layout.offset);
        s.size = layout.wide ? f.u64(layout.size) : f.u32(layout.size);
        return s;
    }
};

bool hasName(const BinaryFile &file, const Section &names, uint32_t nameOffset)
{
    char name[sizeof kSectionName];
    return nameOffset < names.size && names.size - nameOffset >= sizeof name &&
           file.read(names.offset + nameOffset, name, sizeof name) &&
           std::memcmp(name, kSectionName, sizeof name) == 0;
}

std::vector<uint8_t> findVersionSection(const BinaryFile &file, const Layout &layout, bool bigEndian)
{
    uint8_t header[64];
    if (!file.read(0, header, layout.headerSize))
        return {};
    Fields h(header, bigEndian);
    uint64_t shoff = layout.wide ? h.u64(layout.shoff) : h.u32(layout.shoff);
    uint16_t entrySize = h.u16(layout.shentsize);
    if (shoff == 0 || shoff > file.size() || entrySize < layout.entrySize)
        return {};
    SectionTable table{file, layout, bigEndian, shoff, entrySize};

    // Counts beyond the 16-bit header fields live in the first section header.
    auto first = table.at(0);
    if (!first)
        return {};
    uint64_t count = h.u16(layout.shnum);
    if (count == 0)
        count = first->size;
    uint32_t namesIndex = h.u16(layout.shstrndx);
    if (namesIndex == kExtendedIndex)
        namesIndex = first->link;
    if (count > kMaxSections || namesIndex >= count)
        return {};
    auto names = table.at(namesIndex);
    if (!names)
        return {};

    for (uint64_t i = 1; i < count; ++i) {
        auto s = table.at(i);
        if (!s)
            return {};
        if (s->type != kNoBits && hasName(file, *names, s->name))
            return file.bytes(s->offset, static_cast<size_t>(std::min<uint64_t>(s->size, kMaxVersionBlock)));
    }
    return {};
}

}  // namespace

std::vector<uint8_t> elfVersionSection(const BinaryFile &file)
{
    auto ident = elfIdent(file);
    if (!ident)
        return {};
    return findVersionSection(file, ident->is64 ? kElf64 : kElf32, ident->bigEndian);
}

}  // namespace tavro::platform
