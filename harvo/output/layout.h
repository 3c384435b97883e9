// Small text helpers of the report: printf-style formatting into a
// std::string, padding to a column, and the fixed lines of the layout.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace harvo {

inline constexpr const char *kCrLf = "\r\n";

// printf into a std::string of any length.
template <typename... Args>
std::string format(const char *pattern, Args... args)
{
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// `text` padded with blanks, or cut, to exactly `width` characters.
std::string fitted(std::string_view text, std::size_t width);

// `text` padded with blanks to at least `width` characters (never cut).
std::string padded(std::string_view text, std::size_t width);

// Writes `field` into `line` from `position` on, padding the line with
// blanks up to there first; what stood at and after `position` is replaced.
void putAt(std::string &line, std::size_t position, std::string_view field);

// The dash line (77 "-") and the dot line (77 "."), each with CR LF.
std::string dashLine();
std::string dotLine();

// A name from outside (a file name, a registry text) made safe for one
// report line: every control character becomes '?'.
std::string oneLine(std::string_view text);

// "%04d/%02d/%02d %02d:%02d" of an integer date (YYYYMMDD) and time (HHMMSS).
std::string dateMinutes(int date, int time);

}  // namespace harvo
