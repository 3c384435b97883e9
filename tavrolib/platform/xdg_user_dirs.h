// Reading the XDG user-dirs file (user-dirs.dirs in the config folder), which
// names the desktop, documents, pictures and the other user folders.
#pragma once

#include <string>
#include <string_view>

namespace tavro::platform {

// The value of XDG_<key>_DIR in `contents` (the file's text), unquoted and
// unescaped, e.g. "$HOME/Desktop"; empty when no line sets it. A later line
// wins over an earlier one, as when the shell reads the file.
std::string xdgUserDirValue(std::string_view contents, std::string_view key);

}  // namespace tavro::platform
