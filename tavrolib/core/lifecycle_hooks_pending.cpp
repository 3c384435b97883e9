// Start and stop steps of modules that are not part of the library yet.
// Each module moves its steps out of here when it is built.
#include "core/lifecycle_hooks.h"

#include <cstdio>

namespace tavro::hooks {

void copyHeaderIdentifier() {}
void resetHeaderState() {}
void resetBirthNumberMode() {}
void closeWideSortTable() {}

void createZoneObject() {}
void deleteZoneObject() {}
void unregisterFromDatabase() {}

void resetLanguageTables() {}
void freeLanguageTables() {}
void endHelp() {}
void importLanguagePlugin(std::string_view) {}

// Without language tables every text is its number's placeholder.
std::string languageText(int32_t number)
{
    char placeholder[16];
    std::snprintf(placeholder, sizeof placeholder, "#id%04d", number);
    return placeholder;
}

void resetBitmapIcons() {}
void freeBitmapIcons() {}

void resetDrawingColours() {}
void closeWaveOutput() {}
void endComponentObjectUse() {}

void showErrorBox(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace tavro::hooks
