// The version block of a file as module C00 reads it.
#pragma once

#include "core/version/info.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::core {

// The version block of `file`; a null or empty name reads the own executable.
VersionInfo versionOfFile(const char *file);

// The string `name` (in the library's code page) of the block's string
// table: the table of the first translation entry, or, without one, the
// table of the user's default language in the Unicode code page (04B0).
std::optional<std::u16string> versionString(const VersionInfo &info, std::string_view name);

}  // namespace tavro::core
