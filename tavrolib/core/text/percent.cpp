/*
 * Percent-encodes text for URIs in a single pass. percentEncoded copies each byte that the
 * caller's predicate accepts and writes every other byte as '%' followed by two uppercase hex
 * digits; isUnreservedInUri is one such predicate.
 */
#include "core/text/percent.h"

namespace tavro::text {

bool isUnreservedInUri(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string percentEncoded(std::string_view text, bool (*plain)(unsigned char))
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (plain(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble comes first, so a space (0x20) becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace tavro::text
