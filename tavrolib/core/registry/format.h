// The registry export format (".reg" files).
//
// A file begins with "Windows Registry Editor Version 5.00" (UTF-16LE with a
// byte-order mark; hexadecimal texts are UTF-16LE) or "REGEDIT4" (8-bit text
// in the library's code page; hexadecimal texts in that code page too).
// Then come key blocks: "[ROOT\path]" ("[-ROOT\path]" deletes the key) and
// value lines below it: @ or "name", '=', then "text", dword:8 hex digits,
// hex:bytes or hex(type):bytes (comma-separated, continued on the next line
// after a trailing '\'), or - to delete the value. In quoted texts \\ and \"
// stand for \ and ". Lines beginning with ';' are comments.
#pragma once

#include "core/registry/tree.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::registry {

// One key block.
struct RegBlock {
    std::u16string path;  // as written, beginning with the root name
    bool remove = false;
    // Values in file order; nullopt deletes the value.
    std::vector<std::pair<std::u16string, std::optional<Value>>> values;
};

struct RegFile {
    bool recognised = false;  // began with one of the two headers
    std::size_t badLines = 0;  // lines that were skipped as unreadable
    std::vector<RegBlock> blocks;
};

// Reads a whole file. Unreadable lines are counted and skipped; the rest of
// the file still counts.
RegFile parseRegFile(std::string_view bytes);

// The file (version 5.00, UTF-16LE with byte-order mark, CR LF) holding every
// key below `root`, with `rootName` as the name of the root. Texts that
// cannot stand in quotes (line breaks, zeros, no terminator) are written as
// hex(1) data.
std::string writeRegFile(std::u16string_view rootName, const Key &root);

}  // namespace tavro::registry
