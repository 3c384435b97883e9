// File masks: names with '*' and '?' as a folder listing reads them.
#pragma once

#include <string_view>

namespace tavro::files {

// Whether `name` matches `mask`: '*' stands for any characters, '?' for any
// one character, letters compare ignoring case. As in a Windows listing,
// "*.*" matches every name and a mask ending in ".*" or "." also matches the
// name without an extension ("a.*" and "a." match "a").
bool maskMatches(std::string_view mask, std::string_view name);

}  // namespace tavro::files
