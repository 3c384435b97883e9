// Moving instants by days and times, and differences between dates.
#include "tavrolib/c00_time.h"

#include "core/dates/calendar.h"
#include "core/dates/local_clock.h"

#include <cstdlib>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Seconds of an HHMMSS value; each part may be out of its range or negative.
int64_t secondsOf(int64_t hhmmss)
{
    // Each part comes from integer division, so out-of-range parts simply add up. Example: 9000 is
    // 90 minutes, which is 5400 seconds. With a negative value, every part keeps the sign because
    // division truncates toward zero.
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

int32_t hhmmssOf(int64_t seconds)
{
    // Called only with seconds already reduced to one day (0..86399). Example: 3725 gives 10205,
    // that is 01:02:05.
    return static_cast<int32_t>(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
}

}  // namespace

TAVRO_API TavroBool C00_DateTimeAddiator(int32_t date, int32_t time, char op, int32_t days,
                                         int32_t hhmmss, int32_t *outDate, int32_t *outTime)
{
    auto give = [&](int32_t d, int32_t t) {
        if (outDate)
            *outDate = d;
        if (outTime)
            *outTime = t;
        // True only when at least one output pointer is given and the resulting date is valid.
        return (outDate || outTime) && d != 0;
    };
    // Any other op adds nothing. The date is not replaced by today, and a time past 24 hours still
    // rolls into the following day.
    bool moves = op == '+' || op == '-' || op == 's';
    // A non-positive date (for moving ops) and a negative time are taken from one reading of the
    // local clock.
    if ((moves && date <= 0) || time < 0) {
        TavroSystemTime now = tavro::dates::localNow();
        if (moves && date <= 0)
            date = tavro::dates::dateOf(now);
        if (time < 0)
            time = tavro::dates::timeOf(now);
    }
    auto start = tavro::dates::decodeDate(date);
    if (!start)
        return give(0, 0);

    int64_t span = 0;
    if (op == 's') {
        // A signed number of seconds: its size moves, its sign chooses the way.
        span = std::llabs(int64_t{hhmmss});
        op = hhmmss < 0 ? '-' : '+';
    } else if (moves) {
        // Example: days 1 and hhmmss 13000 give 86400 + 5400 = 91800 seconds.
        span = days * kSecondsPerDay + secondsOf(hhmmss);
    }
    int64_t instant = tavro::dates::dayNumber(*start) * kSecondsPerDay + secondsOf(time);
    instant += op == '-' ? -span : span;

    // Floor division keeps seconds in 0..86399 before 1970 as well; an instant of -1 gives day -1
    // and second 86399.
    int64_t day = instant / kSecondsPerDay - (instant % kSecondsPerDay < 0 ? 1 : 0);
    int64_t seconds = instant - day * kSecondsPerDay;
    int32_t resultDate = tavro::dates::encodeDate(tavro::dates::dateOfDayNumber(day));
    // encodeDate returns 0 for a year outside 1..9999, and then the time is also reported as 0.
    return give(resultDate, resultDate != 0 ? hhmmssOf(seconds) : 0);
}

TAVRO_API int32_t C00_DateDifference(int32_t date1, int32_t date2, int32_t kind)
{
    // Equal values give 0 even when they are not valid dates.
    if (date1 == date2)
        return 0;
    auto first = tavro::dates::decodeDate(date1);
    auto second = tavro::dates::decodeDate(date2);
    if (!first || !second)
        return 0x7FFFFFFF;
    int32_t sign = date1 > date2 ? -1 : 1;
    const tavro::dates::Date &early = sign > 0 ? *first : *second;
    const tavro::dates::Date &late = sign > 0 ? *second : *first;
    if (kind != 1)
        return sign * static_cast<int32_t>(tavro::dates::dayNumber(late) - tavro::dates::dayNumber(early));
    // Kind 1 gives years*10000 + months*100 + days, borrowing the days of the early date's month.
    // Example: 20230131 to 20230301 gives months 2 and days -30, which becomes months 1 and days
    // 1, so the result is 101.
    int32_t years = late.year - early.year;
    int32_t months = late.month - early.month;
    int32_t daysLeft = late.day - early.day;
    if (daysLeft < 0) {
        --months;
        daysLeft += C00_DaysInMonth(early.month, C00_IsLeapYear(early.year));
    }
    if (months < 0) {
        months += 12;
        --years;
    }
    return sign * (years * 10000 + months * 100 + daysLeft);
}
