/*
 * Turns locale names into Windows language identifiers, taking them from the environment or from
 * the system's locale files, with English as the fallback everywhere. settingOf picks one
 * NAME=value out of a file's text, and languageIdOfLocale cuts the language part and looks it up
 * in a fixed table.
 */
#include "core/system/user_language.h"

#include "core/ini/document.h"
#include "platform/places.h"
#include "platform/read_file.h"

#include <cstdlib>
#include <string>

namespace tavro::core {

namespace {

constexpr uint16_t kEnglish = 0x0409;
constexpr int kSystemFolder = 1;
constexpr std::string_view kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

struct LanguageId {
    std::string_view code;
    uint16_t id;
};

// Each language code appears once, and the country part is never consulted. So "pt_BR" and "pt_PT"
// both give 0x0816.
constexpr LanguageId kLanguages[] = {
    {"cs", 0x0405}, {"sk", 0x041B}, {"de", 0x0407}, {"en", 0x0409}, {"fr", 0x040C},
    {"el", 0x0408}, {"hu", 0x040E}, {"it", 0x0410}, {"sl", 0x0424}, {"pl", 0x0415},
    {"ru", 0x0419}, {"es", 0x0C0A}, {"pt", 0x0816}, {"tr", 0x041F},
};

// The value of `name` in a file of "NAME=value" lines (values may be quoted).
std::string_view settingOf(std::string_view text, std::string_view name)
{
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // The name must begin the line and be followed directly by '='. Lines with leading blanks
        // or an "export " prefix are skipped. Only the first matching line counts. "LANG=" yields
        // an empty value, which the caller treats as not set.
        if (line.size() <= name.size() || !line.starts_with(name) || line[name.size()] != '=')
            continue;
        return ini::unquoted(line.substr(name.size() + 1));
    }
    return {};
}

}  // namespace

uint16_t languageIdOfLocale(std::string_view locale)
{
    // A name without '_', '.' or '@' is taken whole. For example, "pt_BR@euro" becomes "pt", while
    // "C" stays "C", finds no entry and falls back to English.
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (const auto &language : kLanguages)
        if (language.code == code)
            return language.id;
    return kEnglish;
}

uint16_t userDefaultLanguageId()
{
    for (std::string_view name : kLocaleVariables) {
        const char *value = std::getenv(std::string(name).c_str());
        if (value && *value)
            return languageIdOfLocale(value);
    }
    return kEnglish;
}

uint16_t systemDefaultLanguageId()
{
    std::string folder = platform::specialFolder(kSystemFolder);
    // All three variables are tried in locale.conf before default/locale is read. The file name is
    // appended to the folder directly, with no separator added.
    for (const char *file : {"locale.conf", "default/locale"}) {
        std::string text = platform::readWholeFile(folder + file);
        for (std::string_view name : kLocaleVariables)
            if (std::string_view value = settingOf(text, name); !value.empty())
                return languageIdOfLocale(value);
    }
    return kEnglish;
}

}  // namespace tavro::core
