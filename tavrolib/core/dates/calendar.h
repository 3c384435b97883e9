// The Gregorian calendar as a continuous count of days.
#pragma once

#include <cstdint>
#include <optional>

namespace tavro::dates {

struct Date {
    int32_t year;
    int32_t month;
    int32_t day;
};

// The parts of a valid YYYYMMDD date.
std::optional<Date> decodeDate(int32_t date);

// Days since 1970-01-01 (negative before), and back.
int64_t dayNumber(const Date &date);
Date dateOfDayNumber(int64_t days);

// YYYYMMDD of `date`, or 0 when it is not a valid date.
int32_t encodeDate(const Date &date);

}  // namespace tavro::dates
