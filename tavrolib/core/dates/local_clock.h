// The local wall-clock time.
#pragma once

#include "tavrolib/c00_time.h"

namespace tavro::dates {

// Now, in local time.
TavroSystemTime localNow();

// YYYYMMDD and HHMMSS of a moment.
inline int32_t dateOf(const TavroSystemTime &t) { return t.year * 10000 + t.month * 100 + t.day; }
inline int32_t timeOf(const TavroSystemTime &t) { return t.hour * 10000 + t.minute * 100 + t.second; }

}  // namespace tavro::dates
