// The folder-selection dialog's processing of a chosen path.
#pragma once

#include <cstddef>
#include <string>

namespace tavro::panels {

constexpr std::size_t kMaxChosenFolder = 260;

// `path` as the dialog returns it: with `trailingSeparator` set, a '/' is
// appended to a path of 2 or more characters that does not end with a
// separator and still fits; a path that names an existing file clears the
// flag (for the rest of the dialog) and stays as it is.
std::string finishChosenFolder(std::string path, bool &trailingSeparator);

}  // namespace tavro::panels
