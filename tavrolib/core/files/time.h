// File times (nanoseconds since 1970 UTC) as the local dates and times of
// the suite.
#pragma once

#include <cstdint>
#include <optional>

namespace tavro::files {

struct LocalStamp {
    int32_t date;  // YYYYMMDD
    int32_t time;  // HHMMSS
};

// The local date and time of a file time; nothing when it cannot be
// converted (out of the range of the years 1 to 9999).
std::optional<LocalStamp> localStamp(int64_t ns);

// A file time as a local time in 100 ns units since 1601-01-01.
std::optional<uint64_t> localFileTime(int64_t ns);

// The file time of a local date and time; nothing for an invalid date or
// time.
std::optional<int64_t> fileTimeOf(int32_t date, int32_t time);

}  // namespace tavro::files
