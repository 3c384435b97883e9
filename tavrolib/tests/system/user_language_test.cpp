// The user's default language from the locale environment.
#include "core/system/user_language.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

namespace {

// The first variable that is set and non-empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
// The encoding and any @modifier are ignored. The language code must match exactly, which is why
// csb is not cs. C, POSIX, unmatched languages and an unset environment all give 0x0409.
TEST(UserLanguage, TakesTheFirstLocaleVariableSet)
{
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        uint16_t expected;
    } cases[] = {
        {nullptr, nullptr, "cs_CZ.UTF-8", 0x0405},
        {"de_DE.UTF-8", "sk_SK", "cs_CZ", 0x0407},
        {"", "sk_SK", "cs_CZ", 0x041B},
        {nullptr, "", "hu_HU", 0x040E},
        {nullptr, nullptr, "es_ES@euro", 0x0C0A},
        {nullptr, nullptr, "fr", 0x040C},
        {nullptr, nullptr, "it_IT", 0x0410},
        {nullptr, nullptr, "pl_PL", 0x0415},
        {nullptr, nullptr, "ru_RU.KOI8-R", 0x0419},
        {nullptr, nullptr, "tr_TR", 0x041F},
        {nullptr, nullptr, "en_GB", 0x0409},
        {nullptr, nullptr, "C", 0x0409},
        {nullptr, nullptr, "POSIX", 0x0409},
        {nullptr, nullptr, "C.UTF-8", 0x0409},
        {nullptr, nullptr, "csb_PL", 0x0409},  // Kashubian, not Czech
        {nullptr, nullptr, "pt_BR", 0x0816},
        {nullptr, nullptr, "el_GR.UTF-8", 0x0408},
        {nullptr, nullptr, "sl_SI", 0x0424},
        {nullptr, nullptr, nullptr, 0x0409},
    };
    for (const Case &c : cases) {
        // A fresh ScopedEnv for each case restores the variables when the iteration ends, so cases
        // cannot affect one another.
        tavro::test::ScopedEnv env;
        for (auto [name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}})
            value ? env.set(name, value) : env.unset(name);
        auto shown = [](const char *v) { return v ? v : "(unset)"; };
        EXPECT_EQ(tavro::core::userDefaultLanguageId(), c.expected)
            << shown(c.lcAll) << " " << shown(c.lcMessages) << " " << shown(c.lang);
    }
}

}  // namespace
