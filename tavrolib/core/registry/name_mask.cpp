/*
 * Matches a registry name against a mask by copying both into terminated strings for
 * C00_WildCardCompare, with letter case ignored and '?' standing for any one character.
 */
#include "core/registry/name_mask.h"

#include "tavrolib/c00_text.h"

#include <string>

namespace tavro::registry {

bool nameMatchesMask(std::string_view mask, std::string_view name)
{
    std::string pattern(mask), text(name);
    return C00_WildCardCompare(pattern.c_str(), text.c_str(), C00_SEARCH_NOCASE | C00_SEARCH_ANYCHAR, 1, nullptr,
                               nullptr) != nullptr;
}

}  // namespace tavro::registry
