/*
 * Maps language letters to Windows language identifiers and back through one table searched in
 * order; a lookup by identifier compares only the primary-language bits, so several identifiers
 * can share one letter.
 */
#include "language/letters.h"

namespace tavro::language {

namespace {

struct Language {
    char letter;
    int32_t identifier;
    int32_t primary;
};

constexpr Language kLanguages[] = {
    {'C', 1029, 5},  {'D', 1031, 7},  {'E', 1033, 9},  {'F', 1036, 12}, {'G', 1032, 8},
    {'H', 1038, 14}, {'I', 1040, 16}, {'K', 1051, 27}, {'L', 1060, 36}, {'P', 1045, 21},
    {'R', 1049, 25}, {'S', 3082, 10}, {'T', 2070, 22},
};

constexpr int32_t kPrimaryMask = 0x3FF;

}  // namespace

int32_t identifierOfLetter(char letter)
{
    for (const Language &language : kLanguages)
        if (language.letter == letter)
            return language.identifier;
    return 0;
}

char letterOfIdentifier(int32_t identifier)
{
    for (const Language &language : kLanguages)
        if (language.primary == (identifier & kPrimaryMask))
            return language.letter;
    return kEnglish;
}

char nearestLanguage(char letter)
{
    return letter == 'K' ? 'C' : kEnglish;
}

bool isLanguageLetter(char letter)
{
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

}  // namespace tavro::language
