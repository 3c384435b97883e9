// The language module is not part of the library yet: the current language
// is English, the language every program's texts have. The language module
// replaces this file with its own current letter.
#include "workplace/language_link.h"

namespace tavro::languagelink {

char currentLanguageLetter()
{
    return 'E';
}

}  // namespace tavro::languagelink
