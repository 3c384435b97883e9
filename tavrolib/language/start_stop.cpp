// The library's start and stop steps of module C07, and what the language
// module provides to the layers below it: its texts and the current language.
#include "language/start_stop.h"

#include "core/frame/hooks.h"
#include "workplace/services.h"

#include "language/help_state.h"
#include "language/files.h"
#include "language/state.h"
#include "language/text_tables.h"
#include "tavrolib/c07_language.h"

namespace tavro::lifecycle {

void resetLanguageTables()
{
    language::resetTextTables();
    language::resetLanguageState();
    language::forgetLanguageFileFolder();
    language::resetHelpState();
}

void freeLanguageTables()
{
    language::freeTextTables();
    language::languageState().overrides.release();
}

// Nothing of the help stays open on this system: the desktop's viewer runs
// by itself. The chosen file is forgotten.
void endHelp()
{
    language::forgetChosenHelp();
}

void importLanguagePlugin(std::string_view file)
{
    C07_ImportLanguagePluggin(std::string(file).c_str());
}

void provideLanguageServices()
{
    hooks::coreServices().languageText = [](int32_t number) { return std::string(C07_Tx(number)); };
    hooks::WorkplaceServices &workplace = hooks::workplaceServices();
    workplace.languageLetter = [](uint16_t *code) {
        int32_t identifier = 0;
        const char letter = C07_GetJazyk(&identifier);
        if (code)
            *code = static_cast<uint16_t>(identifier);
        return letter;
    };
    workplace.setLanguage = [](char letter, uint16_t code) { C07_SetJazyk(letter, code); };
}

}  // namespace tavro::lifecycle
