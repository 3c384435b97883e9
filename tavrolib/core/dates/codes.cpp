// The integer date and time encodings and the calendar below them.
#include "tavrolib/c00_time.h"

#include "core/dates/calendar.h"

namespace tavro::dates {

std::optional<Date> decodeDate(int32_t date)
{
    // Re-encoding the parts validates them. 20230229 fails because February 2023 has 28 days, and
    // month 0 or 13 fails because C00_DaysInMonth then returns 0.
    Date d{date / 10000, date / 100 % 100, date % 100};
    if (encodeDate(d) == 0)
        return std::nullopt;
    return d;
}

int64_t dayNumber(const Date &date)
{
    // Years start in March, so the leap day falls at the end of the year. The count runs in
    // 400-year eras of 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. Example:
    // 1970-01-01 gives y 1969, era 4, yearOfEra 369, dayOfYear 306, and dayOfEra 135080; then
    // 4*146097 + 135080 - 719468 = 0.
    int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yearOfEra = y - era * 400;
    int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date dateOfDayNumber(int64_t days)
{
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t dayOfEra = days - era * 146097;
    // The inverse of dayNumber: the leap days at the 4-, 100- and 400-year steps are removed
    // before dividing by 365.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    auto day = static_cast<int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    // shiftedMonth 0 is March; 10 and 11 are January and February, which belong to the next
    // calendar year.
    auto month = static_cast<int32_t>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    auto year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int32_t encodeDate(const Date &date)
{
    return C00_DateToInt(date.year, date.month, date.day);
}

}  // namespace tavro::dates

TAVRO_API TavroBool C00_IsLeapYear(int32_t year)
{
    // Years outside 1..9999 are never leap years, the same range that C00_DateToInt accepts.
    if (year < 1 || year > 9999)
        return 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

TAVRO_API int32_t C00_DaysInMonth(int32_t month, TavroBool leap)
{
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

TAVRO_API int32_t C00_DateToInt(int32_t year, int32_t month, int32_t day)
{
    // The month needs no separate check: for a bad month C00_DaysInMonth gives 0, so every day
    // fails.
    if (year < 1 || year > 9999 || day < 1 || day > C00_DaysInMonth(month, C00_IsLeapYear(year)))
        return 0;
    return year * 10000 + month * 100 + day;
}

TAVRO_API TavroBool C00_IntToDate(int32_t date, int32_t *year, int32_t *month, int32_t *day)
{
    // The parts are written even for an invalid date; only the return value tells the difference.
    if (year)
        *year = date / 10000;
    if (month)
        *month = date / 100 % 100;
    if (day)
        *day = date % 100;
    return tavro::dates::decodeDate(date).has_value();
}

TAVRO_API int32_t C00_TimeToInt(int32_t hour, int32_t minute, int32_t second)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return 0;
    return hour * 10000 + minute * 100 + second;
}

TAVRO_API TavroBool C00_IntToTime(int32_t time, int32_t *hour, int32_t *minute, int32_t *second)
{
    int32_t h = time / 10000, m = time / 100 % 100, s = time % 100;
    if (hour)
        *hour = h;
    if (minute)
        *minute = m;
    if (second)
        *second = s;
    // A time of 0 (midnight) returns false.
    return time > 0 && C00_TimeToInt(h, m, s) == time;
}

TAVRO_API int32_t C00_DayOfWeek(int32_t date)
{
    auto d = tavro::dates::decodeDate(date);
    if (!d)
        return 0;
    // 1970-01-01 was a Thursday (5 in 1 Sunday .. 7 Saturday).
    int64_t weekday = (tavro::dates::dayNumber(*d) + 4) % 7;
    return static_cast<int32_t>((weekday < 0 ? weekday + 7 : weekday) + 1);
}
