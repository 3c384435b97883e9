// Small helpers on 8-bit texts in the library's code page, shared by the
// modules of the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::text {

// Upper case of one character: ASCII and the letters of Windows-1250.
char upperChar(char c);
std::string upper(std::string_view s);

// Equal ignoring letter case (upperChar).
bool equalNoCase(std::string_view a, std::string_view b);

// Position of the first occurrence of `needle` in `hay` ignoring letter case,
// or npos. An empty needle is not found.
std::size_t findNoCase(std::string_view hay, std::string_view needle);

// A possibly null C text as a view.
inline std::string_view view(const char *s) { return s ? std::string_view(s) : std::string_view(); }

// The first `max` characters of `s`.
inline std::string_view cut(std::string_view s, std::size_t max) { return s.substr(0, max); }

// Hexadecimal digits in upper or lower case; every other character counts
// as the digit 0. The value wraps at 32 bits.
uint32_t hexToInt(std::string_view digits);

}  // namespace tavro::text
