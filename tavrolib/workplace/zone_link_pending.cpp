// The shared memory zone is not part of the library yet: no program can have
// registered a window in it, so every slot reads as empty. The zone module
// replaces this file with its own reading of the slot.
#include "workplace/zone_link.h"

namespace tavro::zonelink {

TavroWindow runningAppWindow(int)
{
    return 0;
}

}  // namespace tavro::zonelink
