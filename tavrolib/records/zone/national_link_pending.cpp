// The record database is not part of the library yet: until it is, the
// ch-sorting setting is kept here, so that a program can publish and take
// it. The record database replaces this file with its own setting. (The
// birth-number mode is the header record's.)
#include "records/zone/national_link.h"

namespace tavro::zonelink {

namespace {
bool chOneLetter = false;
}  // namespace

bool chSortsAsOneLetter()
{
    return chOneLetter;
}

void setChSortsAsOneLetter(bool on)
{
    chOneLetter = on;
}

}  // namespace tavro::zonelink
