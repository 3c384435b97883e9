// The user's default language, as a Windows language identifier.
#pragma once

#include <cstdint>

namespace tavro::language {

// From the locale environment (LC_ALL, else LC_MESSAGES, else LANG; the
// first one set and not empty): its language part mapped to the identifier
// of that language's main country. 0x0409 (English) for "C", "POSIX", an
// unset locale and a language without an entry.
uint16_t userDefaultLanguageId();

}  // namespace tavro::language
