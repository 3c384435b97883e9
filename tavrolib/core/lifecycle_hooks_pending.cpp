// Start and stop steps of modules that are not part of the library yet.
// Each module moves its steps out of here when it is built.
#include "core/lifecycle_hooks.h"
#include "core/write_warning.h"

#include <cstdio>

namespace tavro::hooks {

void startIniPathModifier() {}
void stopIniPathModifier() {}
void recordApplicationPath(std::string_view) {}
void startFolderEmulation() {}
void stopFolderEmulation() {}
void clearCurrentUser() {}
void readComputerAndUserNames() {}
void resetApplicationTitle() {}
void initPathSystemFromVersionFile() {}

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

void closeErrorChannel() {}

void resetBitmapIcons() {}
void freeBitmapIcons() {}

void resetDrawingColours() {}
void closeWaveOutput() {}
void endComponentObjectUse() {}

// The path system's folder emulation fills this in; until then no write is
// warned about.
void forbiddenWriteWarning(std::string_view, std::string_view, uintptr_t) {}

void showErrorBox(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace tavro::hooks
