// The current language letter for the path system.
#include "workplace/paths/language_link.h"

#include "tavrolib/c07_language.h"

namespace tavro::languagelink {

char currentLanguageLetter()
{
    return C07_GetJazyk(nullptr);
}

}  // namespace tavro::languagelink
