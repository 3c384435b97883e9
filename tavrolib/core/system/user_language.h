// The user's and the system's default language, as Windows language
// identifiers (the form module C07 and the version blocks use).
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro::core {

// The identifier of a locale name such as "cs_CZ.UTF-8" or "pt_BR@euro": its
// language part (before '_', '.' or '@') mapped to the identifier of that
// language's main country. 0x0409 (English) for "C", "POSIX", an empty name
// and a language without an entry.
uint16_t languageIdOfLocale(std::string_view locale);

// From the locale environment: LC_ALL, else LC_MESSAGES, else LANG (the
// first one set and not empty).
uint16_t userDefaultLanguageId();

// From the system's locale settings: the same variables in locale.conf or
// default/locale of the system folder (special folder 1, /etc/).
uint16_t systemDefaultLanguageId();

}  // namespace tavro::core
