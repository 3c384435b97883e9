// The shared memory zone is not part of the library yet: no zone is ever
// open, so the workplace and user names read as null and setting them does
// nothing. The zone module replaces this file with the fields of its header.
#include "workplace/paths/zone_names.h"

namespace tavro::zonelink {

char *zoneNameField(ZoneName)
{
    return nullptr;
}

}  // namespace tavro::zonelink
