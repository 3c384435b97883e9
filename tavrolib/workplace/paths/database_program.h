// What the library knows of the outside database program: its name, and the
// settings of its that the library reads at start.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::pathsys {

// "kartexv" for the edition 'V' or 'v', otherwise "kartex".
std::string databaseProgramName(int32_t edition);

// The folder the database program caches record data in, from [General] of
// its per-user INI file (kind 9 of its path system): "CachingD", then
// "Caching" switch caching on; then "CachePathD", then "CachePath" name the
// folder (a later key wins when present). Empty while caching is off or
// without an absolute folder.
std::string databaseCachePath();

}  // namespace tavro::pathsys
