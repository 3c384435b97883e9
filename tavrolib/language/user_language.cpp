/*
 * Finds the user's default language from the locale environment variables. localeName picks the
 * first variable that is set, and userDefaultLanguageId looks up its language code in a small
 * table of Windows language identifiers.
 */
#include "language/user_language.h"

#include <cstdlib>
#include <string_view>

namespace tavro::language {

namespace {

constexpr uint16_t kEnglish = 0x0409;

struct LanguageId {
    std::string_view code;
    uint16_t id;
};

// Each language code maps to the identifier of its main country; "es" maps to 0x0C0A.
constexpr LanguageId kLanguages[] = {
    {"cs", 0x0405}, {"sk", 0x041B}, {"de", 0x0407}, {"en", 0x0409}, {"fr", 0x040C}, {"hu", 0x040E},
    {"it", 0x0410}, {"pl", 0x0415}, {"ru", 0x0419}, {"es", 0x0C0A}, {"tr", 0x041F},
};

std::string_view localeName()
{
    // Checked in this order; the first one that is set and not empty wins.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

}  // namespace

uint16_t userDefaultLanguageId()
{
    // "cs_CZ.UTF-8@euro": the language is what comes before '_', '.' or '@'.
    std::string_view locale = localeName();
    // For "cs_CZ.UTF-8@euro", the code is "cs", giving 0x0405. For "C" or an empty locale, the
    // code matches no entry, so English is returned.
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (const auto &language : kLanguages)
        if (language.code == code)
            return language.id;
    return kEnglish;
}

}  // namespace tavro::language
