// Pattern search shared by the search, wildcard and replace functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavro::text {

// Flags of a search: compare upper-cased; '?' in the pattern matches any
// one character.
inline constexpr int32_t kSearchNoCase = 1;
inline constexpr int32_t kSearchAnyChar = 2;

// How many leading characters of `pattern` match `text` from `at` on.
std::size_t matchingLength(std::string_view text, std::size_t at, std::string_view pattern,
                           int32_t flags);

struct Occurrence {
    std::size_t at = std::string_view::npos;       // where it begins, npos when none
    std::size_t partial = std::string_view::npos;  // last partial match before it, npos when none
};

// The first occurrence of a non-empty `pattern` in `text` that begins at
// `from` or later. Every position is tried, so a failed partial match never
// hides an occurrence that begins inside it.
Occurrence findPattern(std::string_view text, std::string_view pattern, int32_t flags,
                       std::size_t from);

}  // namespace tavro::text
