#include "platform/safe_name.h"

#include "platform/name_hash.h"

namespace tavro::platform {

namespace {

constexpr size_t maxLength = 200;

bool keeps(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
        || c == '_' || c == '-';
}

}  // namespace

std::string safeFileName(std::string_view name)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        if (keeps(c) && !(out.empty() && c == '.')) {
            out += c;
            continue;
        }
        auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 0xf];
    }
    if (out.size() <= maxLength)
        return out;
    // '~' never appears in an encoded name, so a cut name cannot equal a whole one.
    std::string hash = nameHash(name);
    return out.substr(0, maxLength - hash.size() - 1) + '~' + hash;
}

}  // namespace tavro::platform
