/*
 * Holds the language module's current language and settings in one LanguageState that outlives
 * static destruction. The start fills it with resetLanguageState. setCurrentLanguage and
 * defaultLanguage then change its letter and identifier.
 */
#include "language/state.h"

#include "language/letters.h"
#include "core/system/user_language.h"
#include "platform/lasting.h"

namespace tavro::language {

// Kept in a Lasting object, so the state stays alive for the library's stop step even when the C++
// runtime has already destroyed ordinary statics.
LanguageState &languageState()
{
    static platform::Lasting<LanguageState> state;
    return *state;
}

void resetLanguageState()
{
    LanguageState &state = languageState();
    // defaultLanguage first stores the user's identifier. The next line then replaces it with the
    // letter's own identifier, so the letter and the identifier always match after a reset.
    state = LanguageState{};
    state.letter = defaultLanguage(true);
    state.identifier = identifierOfLetter(state.letter);
}

void setCurrentLanguage(char letter, int32_t identifier)
{
    LanguageState &state = languageState();
    state.letter = letter;
    // An identifier of 0 means the letter's own identifier is used. If that is also 0, the
    // previous identifier is kept.
    if (identifier == 0)
        identifier = identifierOfLetter(letter);
    if (identifier != 0)
        state.identifier = identifier;
}

char defaultLanguage(bool user)
{
    int32_t identifier = user ? core::userDefaultLanguageId() : core::systemDefaultLanguageId();
    languageState().identifier = identifier;
    return letterOfIdentifier(identifier);
}

void setLanguageFileScan(bool on)
{
    languageState().scanLanguageFiles = on;
}

}  // namespace tavro::language
