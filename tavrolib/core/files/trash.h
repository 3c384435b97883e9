// The user's trash in the freedesktop layout (the recycle bin, special
// folder 1099): a deleted file lies in "files/" and "info/NAME.trashinfo"
// says where it came from and when.
#pragma once

#include <string>

namespace tavro::files {

// Moves the file or folder `path` (a path of this system) into the trash.
bool moveToTrash(const std::string &path);

}  // namespace tavro::files
