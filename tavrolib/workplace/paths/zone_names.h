// The workplace and user names that the path system keeps in the header of
// the workplace's shared memory zone.
#pragma once

#include <cstddef>

namespace tavro::zonelink {

enum class ZoneName { Workplace, User };

// Characters of a name field, without its terminator.
inline constexpr std::size_t kZoneNameLength = 100;

// The field `which` of the open zone (kZoneNameLength + 1 bytes), or null
// while no zone is open.
char *zoneNameField(ZoneName which);

}  // namespace tavro::zonelink
