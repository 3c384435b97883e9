// grantor's texts by number, from its text table (grantor.mls beside the
// program or in its installed data folder) in Czech or English.
#pragma once

#include <QString>

namespace grantor {

enum class Language { English, Czech };

// The library's language letter for `language`: 'C' or 'E'.
char languageLetter(Language language);

// Makes `language` the library's language (which also chooses the help
// file) and loads its table when another one is loaded.
void useLanguage(Language language);

// The text `number` of `language` (after useLanguage). A missing table gives
// the library's placeholders ("#id0012").
QString tableText(Language language, int number);

}  // namespace grantor
