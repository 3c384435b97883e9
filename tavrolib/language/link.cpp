// The current language for the path system and the shared zone.
#include "records/zone/national_link.h"
#include "workplace/paths/language_link.h"

#include "tavrolib/c07_language.h"

namespace tavro::languagelink {

char currentLanguageLetter()
{
    return C07_GetJazyk(nullptr);
}

}  // namespace tavro::languagelink

namespace tavro::zonelink {

char languageLetter(uint16_t *code)
{
    int32_t identifier = 0;
    char letter = C07_GetJazyk(&identifier);
    if (code)
        *code = static_cast<uint16_t>(identifier);
    return letter;
}

void setLanguage(char letter, uint16_t code)
{
    C07_SetJazyk(letter, code);
}

}  // namespace tavro::zonelink
