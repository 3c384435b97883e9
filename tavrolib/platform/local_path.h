// File paths as the suite's data and scripts write them, as paths of this
// system.
#pragma once

#include <string>
#include <string_view>

namespace tavro::platform {

// `path` with every '\' turned into '/'. When no file of that name exists but
// the folder holds one whose name differs only in letter case (ASCII), that
// file's path.
std::string localFilePath(std::string_view path);

}  // namespace tavro::platform
