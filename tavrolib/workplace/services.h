// Services that the workplace layer (path system, zone, application
// control) uses and higher layers provide: the record database and the
// language module register them when the library starts. Each has a default
// for a library without them (see core/frame/hooks.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::hooks {

struct WorkplaceServices {
    // The current language letter and its 16-bit code (language module);
    // `code` may be null. Default: no language (letter 0, code 0).
    char (*languageLetter)(uint16_t *code) = nullptr;
    // Makes a language current (language module). Default: nothing.
    void (*setLanguage)(char letter, uint16_t code) = nullptr;
    // Whether the letter pair ch sorts as one letter, and setting it
    // (record database). Default: no, and nothing to set.
    bool (*chSortsAsOneLetter)() = nullptr;
    void (*setChSortsAsOneLetter)(bool on) = nullptr;
    // The birth-number mode, and setting it (header record). Default: 0,
    // and nothing to set.
    uint8_t (*birthNumberMode)() = nullptr;
    void (*setBirthNumberMode)(uint8_t mode) = nullptr;
    // `name` in the root folder of database `database` (record database).
    // Default: the empty text (the database has no folder).
    std::string (*databaseFolderFile)(int32_t database, std::string_view name) = nullptr;
};

WorkplaceServices &workplaceServices();

char languageLetter(uint16_t *code);
void setLanguage(char letter, uint16_t code);
bool chSortsAsOneLetter();
void setChSortsAsOneLetter(bool on);
uint8_t birthNumberMode();
void setBirthNumberMode(uint8_t mode);
std::string databaseFolderFile(int32_t database, std::string_view name);

}  // namespace tavro::hooks
