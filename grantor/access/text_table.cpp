/*
 * Gets grantor's numbered texts through the library's language module, switching its language and
 * reloading the table only when needed.
 */
#include "access/text_table.h"

#include "tool/text.h"

#include "tavrolib/c07_language.h"

namespace grantor {

char languageLetter(Language language)
{
    return language == Language::Czech ? 'C' : 'E';
}

void useLanguage(Language language)
{
    static char loaded = 0;
    const char letter = languageLetter(language);
    // The reload is skipped only when this module loaded the letter, the library still holds it
    // and its table is ready.
    if (loaded == letter && C07_GetJazyk(nullptr) == letter && C07_TxGetReady())
        return;
    if (C07_GetJazyk(nullptr) != letter)
        C07_SetJazyk(letter, 0);
    C07_TxInit(0, 0, nullptr);
    loaded = letter;
}

QString tableText(Language language, int number)
{
    useLanguage(language);
    return tavro::panels::fromLibrary(C07_Tx(number));
}

}  // namespace grantor
