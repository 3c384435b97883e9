// Name masks of the registry functions.
#pragma once

#include <string_view>

namespace tavro::registry {

// Whether `name` matches `mask` as C00_WildCardCompare compares them with
// letter case ignored and '?' standing for any one character.
bool nameMatchesMask(std::string_view mask, std::string_view name);

}  // namespace tavro::registry
