#include "window/language.h"

#include "window_language.h"

#include <cstring>

namespace imagora {

char loadLanguage(const Api &api)
{
    const bool loaded = api.C07_TxInit(0, 0, nullptr);
    const char letter = api.C07_GetJazyk(nullptr);
    // The library reads a language missing from the table's language list
    // in English.
    const char *languages = api.C07_GetJazItemsStr();
    const char own[] = {'[', letter, ']', '\0'};
    const char shown = loaded && languages && std::strstr(languages, own) ? letter : 'E';
    tavro::window_language::applyLanguage(shown);
    return shown;
}

}  // namespace imagora
