// The description of one binary's version block, as the build writes it:
// lines "key=value" in UTF-8. "version" (1 to 4 numbers joined by points)
// sets the file and product version of the fixed information, "type"
// ("app" or "dll") its file type; every other key becomes an entry of the
// string table, in the order of the lines.
#pragma once

#include "version_block_writer.h"

#include <istream>

namespace tavro::versiongen {

// Throws std::invalid_argument naming the faulty line.
VersionBlockFields parseDescription(std::istream &in);

}  // namespace tavro::versiongen
