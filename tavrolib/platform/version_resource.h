// The version block of an executable file.
//
// Binaries of this suite carry it in the ELF section ".tavro_version"; PE
// files carry it as their version resource. Both hold the same structure
// (fixed information, string table, translation table), which
// core/version/info.h reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavro::platform {

// The raw version block of `file`; empty when the file cannot be read, is
// neither ELF nor PE, or has no version block.
std::vector<uint8_t> readVersionResource(const std::string &file);

}  // namespace tavro::platform
