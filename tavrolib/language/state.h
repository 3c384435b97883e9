// The module-wide state of module C07 besides the text tables and help.
#pragma once

#include "language/text_store.h"

#include <cstdint>
#include <string>

namespace tavro::language {

inline constexpr std::size_t kMaxCategories = 100;
inline constexpr std::size_t kMaxLanguageList = 1050;
inline constexpr std::size_t kMaxCredit = 1150;
inline constexpr std::size_t kMaxOverrides = 20000;
inline constexpr std::size_t kMaxExportText = 64;
inline constexpr std::size_t kMaxStoredSource = 8;

struct LanguageState {
    char letter = 'E';
    int32_t identifier = 1033;
    char variant = '@';
    std::string categories;    // empty: every category
    std::string languageList;  // "[X] name" lines joined by CR LF
    std::string credit;        // MyCopyright of the current language file
    TextStore overrides;       // texts of table 0 taken from the language file
    char exportMarker = 0;     // 0: none
    std::string exportText = "#xxxxxxxx";
    bool scanLanguageFiles = true;
    std::string storedSource;  // extension of the source file C07_TxInit remembers
    int32_t lastNumber = 0;
    int32_t lastTable = 0;
};

LanguageState &languageState();

// The state as the library's start leaves it: the language is the user's
// default, everything else its default.
void resetLanguageState();

// Sets the current language (not '?'): its identifier is `identifier`, or
// when that is 0 the letter's own (a letter without one keeps the previous).
void setCurrentLanguage(char letter, int32_t identifier);

// The letter of the user's (`user`) or the system's default language; the
// current identifier becomes that language's identifier.
char defaultLanguage(bool user);

// Whether the source-file reader looks for the program's language files to
// complete the language list (default on). The installer's converter turns
// it off so that the list comes from the source file alone.
void setLanguageFileScan(bool on);

}  // namespace tavro::language
