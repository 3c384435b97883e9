/*
 * Copies mask and text into strings so that each ends in a null character, then asks the text
 * utilities' wildcard comparison, in mode 3, whether they match.
 */
#include "workplace/appcontrol/window_mask.h"

#include "tavrolib/c00_text.h"

#include <string>

namespace tavro::workplace {

namespace {

constexpr int32_t kIgnoreCaseAndAnyCharacter = 3;

}  // namespace

bool windowMaskMatches(std::string_view mask, std::string_view text)
{
    std::string pattern(mask);
    std::string subject(text);
    return C00_WildCardCompare(pattern.c_str(), subject.c_str(), kIgnoreCaseAndAnyCharacter, 1, nullptr, nullptr)
           != nullptr;
}

}  // namespace tavro::workplace
