// The two places a version block is found in: the ".tavro_version" section
// of an ELF file and the version resource of a PE file.
#pragma once

#include "platform/binary_file.h"

#include <cstdint>
#include <vector>

namespace tavro::platform {

// A version block describes its length in 16 bits, so no more is ever read.
inline constexpr size_t kMaxVersionBlock = 0xFFFF;

// The section's bytes (at most kMaxVersionBlock); empty when `file` is no
// well-formed ELF file or has no such section.
std::vector<uint8_t> elfVersionSection(const BinaryFile &file);

// The first RT_VERSION resource (at most kMaxVersionBlock bytes); empty when
// `file` is no well-formed PE file or has no version resource.
std::vector<uint8_t> peVersionResource(const BinaryFile &file);

}  // namespace tavro::platform
