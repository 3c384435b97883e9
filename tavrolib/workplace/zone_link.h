// What application control reads from the workplace's shared memory zone.
#pragma once

#include "tavrolib/export.h"

namespace tavro::zonelink {

// The window registered in slot `slot` (0..15) of the zone, 0 for none.
TavroWindow runningAppWindow(int slot);

}  // namespace tavro::zonelink
