// The listing of one folder: its folders first, then its files, each group
// in name order, with size, last-write time, attributes and, for programs
// and libraries, their version, for shortcuts their target.
#pragma once

#include "output/writer.h"

#include <string>

namespace harvo {

// Writes nothing for a folder without entries (or one that cannot be read).
// `folder` ends with a separator.
void writeFileList(ReportWriter &writer, const std::string &folder, bool details);

}  // namespace harvo
