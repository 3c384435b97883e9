/*
 * Reads an ELF file header into a Header, then classifies the file by its type. ET_EXEC is a
 * program. ET_DYN is a program when its dynamic section carries the PIE flag, and otherwise a
 * library that counts as native only if class, byte order and machine match the running
 * executable's header. Header and entry counts are capped so a malformed file cannot drive long
 * loops.
 */
#include "platform/elf_kind.h"

#include "platform/self.h"

#include <cstring>

namespace tavro::platform {

namespace {

constexpr uint16_t kExecutable = 2;     // ET_EXEC
constexpr uint16_t kSharedObject = 3;   // ET_DYN
constexpr uint32_t kDynamicSegment = 2; // PT_DYNAMIC
constexpr uint64_t kFlags1Tag = 0x6ffffffb;  // DT_FLAGS_1
constexpr uint64_t kPieFlag = 0x08000000;    // DF_1_PIE
// Caps on program headers and dynamic entries scanned; beyond them the file is not treated as PIE.
constexpr uint64_t kMaxHeaders = 256;
constexpr uint64_t kMaxDynamicEntries = 4096;

struct Header {
    bool is64 = false;
    bool bigEndian = false;
    uint16_t type = 0;
    uint16_t machine = 0;
    uint64_t phoff = 0;
    uint16_t phentsize = 0;
    uint16_t phnum = 0;
};

bool readHeader(const BinaryFile &file, Header &h)
{
    auto ident = elfIdent(file);
    uint8_t bytes[64];
    // 64 bytes for a 64-bit header, 52 for a 32-bit one; a shorter file is not ELF.
    if (!ident || !file.read(0, bytes, ident->is64 ? 64 : 52))
        return false;
    h.is64 = ident->is64;
    h.bigEndian = ident->bigEndian;
    Fields f(bytes, h.bigEndian);
    h.type = f.u16(16);
    h.machine = f.u16(18);
    h.phoff = h.is64 ? f.u64(32) : f.u32(28);
    h.phentsize = f.u16(h.is64 ? 54 : 42);
    h.phnum = f.u16(h.is64 ? 56 : 44);
    return true;
}

// Whether the dynamic section marks a position-independent executable.
bool markedPie(const BinaryFile &file, const Header &h)
{
    size_t entry = h.is64 ? 56 : 32;
    // Entries smaller than the class's program header, or too many of them, give false.
    if (h.phentsize < entry || h.phnum > kMaxHeaders)
        return false;
    for (uint64_t i = 0; i < h.phnum; ++i) {
        uint8_t ph[56];
        // Entries are stepped by the file's own phentsize, but only the known part of each is
        // read.
        if (!file.read(h.phoff + i * h.phentsize, ph, entry))
            return false;
        Fields f(ph, h.bigEndian);
        if (f.u32(0) != kDynamicSegment)
            continue;
        uint64_t offset = h.is64 ? f.u64(8) : f.u32(4);
        uint64_t size = h.is64 ? f.u64(32) : f.u32(16);
        size_t pair = h.is64 ? 16 : 8;
        // Stops at the segment's end and after kMaxDynamicEntries pairs.
        for (uint64_t at = 0; at + pair <= size && at / pair < kMaxDynamicEntries; at += pair) {
            uint8_t d[16];
            if (!file.read(offset + at, d, pair))
                return false;
            Fields dyn(d, h.bigEndian);
            uint64_t tag = h.is64 ? dyn.u64(0) : dyn.u32(0);
            uint64_t value = h.is64 ? dyn.u64(8) : dyn.u32(4);
            // Tag 0 (DT_NULL) ends the dynamic table.
            if (tag == 0)
                break;
            if (tag == kFlags1Tag)
                return (value & kPieFlag) != 0;
        }
    }
    return false;
}

// Class, byte order and machine of the running executable.
const Header &ownHeader()
{
    // Read once per process. If the executable cannot be read, the header stays all defaults.
    static const Header own = [] {
        Header h;
        readHeader(BinaryFile(executablePath()), h);
        return h;
    }();
    return own;
}

}  // namespace

std::optional<ElfIdent> elfIdent(const BinaryFile &file)
{
    uint8_t ident[16];
    if (!file.read(0, ident, sizeof ident) || std::memcmp(ident, "\x7f" "ELF", 4) != 0)
        return std::nullopt;
    // Class byte 1 or 2 is 32 or 64 bit; data byte 1 or 2 is little or big endian.
    if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
        return std::nullopt;
    return ElfIdent{ident[4] == 2, ident[5] == 2};
}

int elfBits(const BinaryFile &file)
{
    Header h;
    if (!readHeader(file, h))
        return 0;
    return h.is64 ? 64 : 32;
}

ElfKind elfKind(const BinaryFile &file)
{
    Header h;
    if (!readHeader(file, h))
        return ElfKind::NotElf;
    if (h.type == kExecutable)
        return ElfKind::Program;
    if (h.type != kSharedObject)
        return ElfKind::Other;
    if (markedPie(file, h))
        return ElfKind::Program;
    const Header &own = ownHeader();
    // A shared object not marked PIE is loadable here only with the same class, byte order and
    // machine.
    bool native = h.is64 == own.is64 && h.bigEndian == own.bigEndian && h.machine == own.machine;
    return native ? ElfKind::Library : ElfKind::ForeignLibrary;
}

}  // namespace tavro::platform
