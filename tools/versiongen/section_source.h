// Renders a version block as a C++ source that places the bytes in the ELF
// section ".tavro_version" of the binary it is compiled into, kept by the
// compiler and by the linker even when unused sections are dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavro::versiongen {

std::string sectionSource(std::span<const uint8_t> block);

}  // namespace tavro::versiongen
