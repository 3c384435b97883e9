/*
 * Wraps one parsed INI file: raw finds a key and strips one pair of quotes, value copies that view
 * cut to a length, and text builds the dictionary keys of a number and tries them in turn.
 */
#include "language/lng_file.h"

#include <cstdio>

namespace tavro::language {

// document_ can be bound here because file_ is declared before it and so is already built.
LngFile::LngFile(const std::string &path) : file_(path), document_(file_.document()) {}

std::optional<std::string_view> LngFile::raw(std::string_view section, std::string_view key) const
{
    const std::string *found = document_.find(section, key);
    if (!found)
        return std::nullopt;
    return ini::unquoted(*found);
}

std::optional<std::string> LngFile::value(std::string_view section, std::string_view key,
                                          std::size_t max) const
{
    std::optional<std::string_view> found = raw(section, key);
    if (!found)
        return std::nullopt;
    return std::string(found->substr(0, max));
}

std::optional<std::string_view> LngFile::text(int32_t number, char variant) const
{
    char own[16], common[16];
    // Example: variant A and number 12 give keys A00012 and x00012; the order tried is A00012 in
    // LngDictionary, A00012 in Dictionary, then x00012 in both.
    std::snprintf(own, sizeof own, "%c%05d", variant, number);
    std::snprintf(common, sizeof common, "x%05d", number);
    for (const char *key : {own, common})
        for (const char *section : {"LngDictionary", "Dictionary"})
            if (std::optional<std::string_view> found = raw(section, key))
                return found;
    return std::nullopt;
}

}  // namespace tavro::language
