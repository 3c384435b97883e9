/*
 * Case-insensitive helpers for 8-bit text in the library's code page. upperChar folds a single
 * byte, and upper and equalNoCase apply it to whole texts. findNoCase hands the search to
 * findPattern, and hexToInt reads lenient hexadecimal digits.
 */
#include "core/text/ansi.h"

#include "core/text/search.h"

#include <algorithm>

namespace tavro::text {

char upperChar(char c)
{
    auto u = static_cast<unsigned char>(c);
    // ASCII letters move up by 32; other ASCII bytes are returned unchanged.
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 32);
    if (u < 0x80)
        return c;
    // Windows-1250: lower-case letters and their capitals.
    switch (u) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // ś
    case 0x9D: return static_cast<char>(0x8D);  // ť
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0x9F: return static_cast<char>(0x8F);  // ź
    case 0xB3: return static_cast<char>(0xA3);  // ł
    case 0xB9: return static_cast<char>(0xA5);  // ą
    case 0xBA: return static_cast<char>(0xAA);  // ş
    case 0xBE: return static_cast<char>(0xBC);  // ľ
    case 0xBF: return static_cast<char>(0xAF);  // ż
    default: break;
    }
    // The remaining high bytes from 0xE0 upward move down by 0x20, except 0xF7 and 0xFF. Bytes
    // from 0x80 to 0xDF that are not in the table stay as they are.
    if (u >= 0xE0 && u != 0xF7 && u != 0xFF)
        return static_cast<char>(u - 0x20);
    return c;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), upperChar);
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    // Lengths are compared first, so texts of different lengths are never equal. The comparison
    // folds byte by byte.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return upperChar(x) == upperChar(y); });
}

std::size_t findNoCase(std::string_view hay, std::string_view needle)
{
    return findPattern(hay, needle, kSearchNoCase, 0).at;
}

uint32_t hexToInt(std::string_view digits)
{
    uint32_t value = 0;
    for (char c : digits) {
        uint32_t d = 0;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        // The value wraps modulo 2^32. For example, "1G" gives 0x10, because 'G' counts as 0.
        value = value * 16 + d;
    }
    return value;
}

}  // namespace tavro::text
