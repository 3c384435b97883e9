// The workplace layer's hooks and their defaults.
#include "workplace/services.h"

namespace tavro::hooks {

namespace {

// A single table for the process; workplaceServices hands it out by reference so the providers can
// fill in its pointers.
WorkplaceServices services;

}  // namespace

WorkplaceServices &workplaceServices()
{
    return services;
}

char languageLetter(uint16_t *code)
{
    if (services.languageLetter)
        return services.languageLetter(code);
    // Without a language module the code is cleared as well, but only when the caller passed one.
    if (code)
        *code = 0;
    return 0;
}

void setLanguage(char letter, uint16_t code)
{
    if (services.setLanguage)
        services.setLanguage(letter, code);
}

bool chSortsAsOneLetter()
{
    // An unset hook reads as false instead of being called.
    return services.chSortsAsOneLetter && services.chSortsAsOneLetter();
}

void setChSortsAsOneLetter(bool on)
{
    if (services.setChSortsAsOneLetter)
        services.setChSortsAsOneLetter(on);
}

uint8_t birthNumberMode()
{
    return services.birthNumberMode ? services.birthNumberMode() : 0;
}

void setBirthNumberMode(uint8_t mode)
{
    if (services.setBirthNumberMode)
        services.setBirthNumberMode(mode);
}

std::string databaseFolderFile(int32_t database, std::string_view name)
{
    // An unset hook gives the empty text, which callers such as C04_FileNameInDbSharedAppFolders
    // take as no database folder.
    return services.databaseFolderFile ? services.databaseFolderFile(database, name) : std::string();
}

}  // namespace tavro::hooks
