// The version block that the version tests read from their PE and ELF
// images, and a way to put such images on disk.
#pragma once

#include "version_block_writer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavro::test {

// Version 3.10.200.4000 (product 3.10.0.0), string table 040504E2 with a
// Czech product name and tags in its comments; every fixed field distinct.
versiongen::VersionBlockFields sampleVersionFields();
std::vector<uint8_t> sampleVersionBlock();

void writeBinaryFile(const std::string &path, std::span<const uint8_t> bytes);

}  // namespace tavro::test
