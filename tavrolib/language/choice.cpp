// Module C07: the current language, the language list and the export marker.
#include "tavrolib/c07_language.h"

#include "core/text/ansi.h"
#include "core/frame/result_buffer.h"
#include "language/letters.h"
#include "language/state.h"
#include "tavrolib/c06_records.h"

#include <string_view>

using namespace tavro::language;

// The default marker letter is first replaced by the user's default language. A letter that is no
// language letter returns 0 and leaves the state unchanged. Otherwise the language is set and
// C06_Init(0, 1, 1, 1) runs, whose non-zero result makes the return true.
TavroBool C07_SetJazyk(char letter, int32_t identifier)
{
    if (letter == kDefaultLanguage)
        letter = defaultLanguage(true);
    if (!isLanguageLetter(letter))
        return 0;
    setCurrentLanguage(letter, identifier);
    return C06_Init(0, 1, 1, 1) != 0;
}

char C07_GetJazyk(int32_t *identifier)
{
    const LanguageState &state = languageState();
    if (identifier)
        *identifier = state.identifier;
    return state.letter;
}

char C07_GetDefaultJazyk(TavroBool user)
{
    // Only the low bit of `user` is passed on.
    return defaultLanguage(user & 1);
}

const char *C07_GetJazItemsStr(void)
{
    // The buffer is static, so each call overwrites the text an earlier call returned.
    static tavro::ResultBuffer<kMaxLanguageList> result;
    return result.set(languageState().languageList);
}

// Lines that start with '[' are counted in order. The index of the first line beginning "[X]",
// with X the current letter, is returned. For "[C]…\n[E]…" and letter E the result is 1. Other
// lines do not advance the index, and a list without a match gives 0.
int32_t C07_GetJazSelIndex(void)
{
    const LanguageState &state = languageState();
    std::string_view rest = state.languageList;
    const char own[] = {'[', state.letter, ']', '\0'};
    int32_t index = 0;
    // Fewer than 3 remaining characters cannot hold "[X]", so the walk stops.
    while (rest.size() >= 3) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.starts_with(own))
            return index;
        if (line.starts_with('['))
            ++index;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return 0;
}

void C07_SetLngExpMode(char marker, const char *text)
{
    LanguageState &state = languageState();
    state.exportMarker = marker;
    // The text is cut to kMaxExportText characters.
    state.exportText = tavro::text::cut(tavro::text::view(text), kMaxExportText);
}

const char *C07_TxGetPgCopyright(void)
{
    static tavro::ResultBuffer<kMaxCredit> result;
    return result.set(languageState().credit);
}
