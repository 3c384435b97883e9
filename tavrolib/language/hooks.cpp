// The library's start and stop steps of module C07, and its texts for the
// other modules.
#include "core/frame/lifecycle_hooks.h"

#include "language/help_state.h"
#include "language/files.h"
#include "language/state.h"
#include "language/text_tables.h"
#include "tavrolib/c07_language.h"

namespace tavro::hooks {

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

std::string languageText(int32_t number)
{
    return C07_Tx(number);
}

}  // namespace tavro::hooks
