// Turns an arbitrary object name into a file name that means the same name
// and no other.
#pragma once

#include <string>
#include <string_view>

namespace tavro::platform {

// Letters, digits, '.', '_' and '-' stay (case is kept); every other byte and
// a leading '.' become "%XX". A result longer than 200 characters is cut and
// ends with '~' and a hash of the whole name. Empty for an empty name.
std::string safeFileName(std::string_view name);

}  // namespace tavro::platform
