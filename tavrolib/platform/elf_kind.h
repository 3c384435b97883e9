// What an ELF file is: a program, a library this machine can load, or
// something else.
#pragma once

#include "platform/binary_file.h"

#include <optional>

namespace tavro::platform {

enum class ElfKind {
    NotElf,          // no well-formed ELF header
    Program,         // an executable, also a position-independent one
    Library,         // a shared object of this machine's class, byte order and machine
    ForeignLibrary,  // a shared object built for another machine
    Other,           // an object file, a core dump, ...
};

// Class and byte order, from the identification bytes of an ELF file.
struct ElfIdent {
    bool is64 = false;
    bool bigEndian = false;
};

// Nothing when `file` does not start with the ELF magic and a known class
// and byte order.
std::optional<ElfIdent> elfIdent(const BinaryFile &file);

ElfKind elfKind(const BinaryFile &file);

// 32 or 64 for an ELF file of that class, 0 for anything else.
int elfBits(const BinaryFile &file);

}  // namespace tavro::platform
