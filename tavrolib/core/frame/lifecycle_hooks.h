// Steps of the library's start and stop that belong to other modules.
//
// LibraryStartStop runs them in its fixed order. Each module defines its own
// steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::hooks {

// Path system and workplace.
void startIniPathModifier();
void stopIniPathModifier();
void recordApplicationPath(std::string_view executablePath);
void startFolderEmulation();
void stopFolderEmulation();
void clearCurrentUser();
void readComputerAndUserNames();
void resetApplicationTitle();
void initPathSystemFromVersionFile();

// Numbered buffer slots, shared by the buffers and application control.
void emptyProgramStartSlots();
void freeProgramStartSlots();

// Header record and record database.
void copyHeaderIdentifier();
void resetHeaderState();
void resetBirthNumberMode();
void closeWideSortTable();
// Hands the database program's data-cache folder to the record database.
void takeDatabaseCachePath();

// Shared memory zone and messages with the database program.
void createZoneObject();
void deleteZoneObject();
void unregisterFromDatabase();

// Language tables and help.
void resetLanguageTables();
void freeLanguageTables();
void endHelp();
void importLanguagePlugin(std::string_view file);
// Language text `number` of the current language (C07_Tx).
std::string languageText(int32_t number);

// Error channel.
void closeErrorChannel();

// Texts, files and system facts.
void resetCodePageConversion();
void cacheSystemVersion();
void resetBitmapIcons();
void freeBitmapIcons();

// Registry registration values.
void resetRegistrationValues();

// Media and drawing.
void resetDrawingColours();
void closeWaveOutput();
void endComponentObjectUse();
// Lets the threads of the thread slots end and joins them.
void stopThreadSlots();

// Message boxes of the library for faults a program must see: the message
// panel (error icon, one button "OK") when a Qt application runs on the
// calling thread, otherwise a line on the standard error output.
void showErrorBox(std::string_view text);

}  // namespace tavro::hooks
