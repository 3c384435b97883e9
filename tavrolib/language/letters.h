// The suite's language letters and their Windows language identifiers.
//
//   letter  identifier  primary language     letter  identifier  primary language
//     C       1029           5 Czech           I       1040          16 Italian
//     D       1031           7 German          K       1051          27 Slovak
//     E       1033      others English         L       1060          36 Slovenian
//     F       1036          12 French          P       1045          21 Polish
//     G       1032           8 Greek           R       1049          25 Russian
//     H       1038          14 Hungarian       S       3082          10 Spanish
//                                              T       2070          22 Portuguese
#pragma once

#include <cstdint>

namespace tavro::language {

inline constexpr char kEnglish = 'E';
// The letter that stands for the user's default language.
inline constexpr char kDefaultLanguage = '?';

// The identifier of `letter`; 0 for a letter not in the table.
int32_t identifierOfLetter(char letter);

// The letter of a language identifier, by its primary language (the low ten
// bits); 'E' for a language not in the table.
char letterOfIdentifier(int32_t identifier);

// The language to try when a file of `letter` is missing: C for K (Slovak
// readers read Czech), E for every other letter.
char nearestLanguage(char letter);

// Whether `letter` can name a language: an ASCII letter. Other characters
// would make no file name of the language's files.
bool isLanguageLetter(char letter);

}  // namespace tavro::language
