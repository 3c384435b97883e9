// What application control reads from the workplace's shared memory zone.
#pragma once

#include "tavrolib/export.h"

namespace tavro::zonelink {

// Whether the workplace's shared zone exists; without it no slot can be
// registered.
bool zoneOpen();

// The window registered in slot `slot` (0..15) of the zone, 0 for none.
TavroWindow runningAppWindow(int slot);

}  // namespace tavro::zonelink
