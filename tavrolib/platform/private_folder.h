// Folders of this user's own in places every user can write (/tmp, the
// session's folder): made with mode 0700 and accepted only when they are
// real folders of this user, never a link another user planted.
#pragma once

#include <string>

namespace tavro::platform {

// Creates `path` (mode 0700) when missing and accepts it only as a real
// folder of this user, not a symbolic link; access for others is taken
// away. False when another user owns it, it is a link or not a folder, or
// it cannot be made.
bool makePrivateFolder(const std::string &path);

// A new private folder `prefix` + six random characters (mkdtemp); empty
// when it cannot be made.
std::string makeUniquePrivateFolder(const std::string &prefix);

}  // namespace tavro::platform
