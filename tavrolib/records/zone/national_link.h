// The national settings that the zone publishes for the creator and applies
// for an attached program, from the modules that keep them.
#pragma once

#include <cstdint>

namespace tavro::zonelink {

// The current language letter and its 16-bit code (language module, C07).
char languageLetter(uint16_t *code);
void setLanguage(char letter, uint16_t code);

// Whether the letter pair ch sorts as one letter (record database), and the
// birth-number mode (header record).
bool chSortsAsOneLetter();
void setChSortsAsOneLetter(bool on);
uint8_t birthNumberMode();
void setBirthNumberMode(uint8_t mode);

}  // namespace tavro::zonelink
