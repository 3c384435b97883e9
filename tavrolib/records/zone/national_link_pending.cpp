// The record database and the header record are not part of the library
// yet: until they are, the ch-sorting setting and the birth-number mode are
// kept here, so that a program can publish and take them. Those modules
// replace this file with their own settings.
#include "records/zone/national_link.h"

namespace tavro::zonelink {

namespace {
bool chOneLetter = false;
uint8_t rcIdMode = 0;
}  // namespace

bool chSortsAsOneLetter()
{
    return chOneLetter;
}

void setChSortsAsOneLetter(bool on)
{
    chOneLetter = on;
}

uint8_t birthNumberMode()
{
    return rcIdMode;
}

void setBirthNumberMode(uint8_t mode)
{
    rcIdMode = mode;
}

}  // namespace tavro::zonelink
