// Creating the folders of a path.
#pragma once

#include <string>

namespace tavro::files {

// Creates `path` and every missing folder above it; true when it is a
// folder afterwards.
bool makeFolderTree(const std::string &path);

}  // namespace tavro::files
