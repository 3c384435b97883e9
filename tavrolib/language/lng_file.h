// Reading a language file (".lng"), an INI file of module C15:
//
//   [LngInfo]        MyCopyright   credit line of the translation
//   [LngMenu]        ItemText      "[X] name", the language's line of the language list
//   [LngDictionary]  V00012        text 12 for variant V ("x00012": for every variant);
//                                  the older section name "Dictionary" is read too
//   [Info]           RecDescription, AppDescription, IconText   descriptions
//                    Date, ProductCompany, ExeName   written when installed as a plug-in
#pragma once

#include "core/ini/file.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::language {

class LngFile {
public:
    explicit LngFile(const std::string &path);
    LngFile(const LngFile &) = delete;
    LngFile &operator=(const LngFile &) = delete;

    // The value of `key` in `section` (one pair of enclosing quotes removed)
    // cut to `max` characters; nothing when the key is not there.
    std::optional<std::string> value(std::string_view section, std::string_view key,
                                     std::size_t max = std::string::npos) const;

    // The dictionary text of `number` for `variant`: the variant's key, else
    // the key for every variant, each looked for in LngDictionary, then in
    // Dictionary.
    std::optional<std::string_view> text(int32_t number, char variant) const;

private:
    std::optional<std::string_view> raw(std::string_view section, std::string_view key) const;

    ini::File file_;
    const ini::Document &document_;
};

}  // namespace tavro::language
