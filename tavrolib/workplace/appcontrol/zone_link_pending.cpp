// The shared memory zone is not part of the library yet: there is no zone,
// so no program can have registered a window in it and every slot reads as
// empty. The zone module replaces this file with its own functions.
#include "workplace/appcontrol/zone_link.h"

namespace tavro::zonelink {

bool zoneOpen()
{
    return false;
}

TavroWindow runningAppWindow(int)
{
    return 0;
}

}  // namespace tavro::zonelink
