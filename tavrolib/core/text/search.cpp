// Pattern search under the case and any-character rules.
#include "core/text/search.h"

#include "core/text/ansi.h"

#include <algorithm>

namespace tavro::text {

namespace {

bool same(char textChar, char patternChar, int32_t flags)
{
    // Only a '?' in the pattern is a wildcard; a '?' in the text is compared like any other
    // character.
    if ((flags & kSearchAnyChar) && patternChar == '?')
        return true;
    if (flags & kSearchNoCase)
        return upperChar(textChar) == upperChar(patternChar);
    return textChar == patternChar;
}

}  // namespace

std::size_t matchingLength(std::string_view text, std::size_t at, std::string_view pattern,
                           int32_t flags)
{
    if (at > text.size())
        return 0;
    // Counting stops at the text's end, so a pattern that runs past the end never reaches its full
    // length and cannot match there.
    std::size_t limit = std::min(pattern.size(), text.size() - at);
    std::size_t n = 0;
    while (n < limit && same(text[at + n], pattern[n], flags))
        ++n;
    return n;
}

Occurrence findPattern(std::string_view text, std::string_view pattern, int32_t flags,
                       std::size_t from)
{
    Occurrence found;
    if (pattern.empty())
        return found;
    // Each position from `from` on is tried. `partial` records the last position where at least
    // one character matched, so "abxab" searched for "abc" returns `at` as npos and `partial` as
    // 3.
    for (std::size_t at = from; at < text.size(); ++at) {
        std::size_t n = matchingLength(text, at, pattern, flags);
        if (n == pattern.size()) {
            found.at = at;
            return found;
        }
        if (n > 0)
            found.partial = at;
    }
    return found;
}

}  // namespace tavro::text
