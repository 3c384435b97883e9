// The integer date and time encodings at their limits.
#include "tavrolib/c00_time.h"

#include <gtest/gtest.h>

namespace {

TEST(DateCodes, Encoding)
{
    // Valid dates encode as year * 10000 + month * 100 + day for years 1 to 9999, anything else as
    // 0. February 29 needs a leap year, so 2023 and the century 1900 fail while 2000 passes.
    struct Case {
        int32_t year, month, day, date;
    } cases[] = {
        {2024, 2, 29, 20240229}, {2023, 2, 29, 0},  {2000, 2, 29, 20000229}, {1900, 2, 29, 0},
        {2024, 1, 0, 0},         {2024, 13, 1, 0},  {2024, 0, 1, 0},         {2024, 4, 31, 0},
        {2024, 12, 31, 20241231}, {1, 1, 1, 10101}, {9999, 12, 31, 99991231}, {10000, 1, 1, 0},
        {0, 1, 1, 0},            {-2024, 1, 1, 0},  {2024, 1, -1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(C00_DateToInt(c.year, c.month, c.day), c.date) << c.year << "-" << c.month << "-" << c.day;
        int32_t y = -1, m = -1, d = -1;
        // The expected code doubles as the validity flag: C00_IntToDate on the raw number must
        // agree and, when valid, split it back into the same fields.
        bool valid = c.date != 0;
        EXPECT_EQ(C00_IntToDate(c.year * 10000 + c.month * 100 + c.day, &y, &m, &d), valid) << c.year << "-"
                                                                                               << c.month << "-" << c.day;
        if (valid) {
            EXPECT_EQ(y, c.year);
            EXPECT_EQ(m, c.month);
            EXPECT_EQ(d, c.day);
        }
    }
    EXPECT_EQ(C00_IntToDate(0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(C00_IntToDate(20240229, nullptr, nullptr, nullptr), 1);
}

TEST(DateCodes, Times)
{
    // Encoding takes hours 0 to 23 and minutes and seconds 0 to 59; decoding also rejects 0, the
    // no-time value, so 000001 is the earliest time that decodes.
    struct Case {
        int32_t hour, minute, second, time;
        bool decodes;  // C00_IntToTime of hour * 10000 + minute * 100 + second
    } cases[] = {
        {0, 0, 0, 0, false},  // midnight encodes as 0, which reads as no time
        {0, 0, 1, 1, true},         {23, 59, 59, 235959, true}, {12, 30, 0, 123000, true},
        {24, 0, 0, 0, false},       {12, 60, 0, 0, false},      {12, 0, 60, 0, false},
        {-1, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(C00_TimeToInt(c.hour, c.minute, c.second), c.time) << c.hour << ":" << c.minute << ":" << c.second;
        int32_t h = -1, m = -1, s = -1;
        EXPECT_EQ(C00_IntToTime(c.hour * 10000 + c.minute * 100 + c.second, &h, &m, &s), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(h * 10000 + m * 100 + s, c.time);
        }
    }
    // Decoding 0 fails but must still overwrite the -1 start values so that the three outputs sum
    // to 0.
    int32_t h = -1, m = -1, s = -1;
    EXPECT_EQ(C00_IntToTime(0, &h, &m, &s), 0);
    EXPECT_EQ(h + m + s, 0);
}

TEST(DateCodes, LeapYearsAndMonths)
{
    struct Case {
        int32_t year;
        bool leap;
    } years[] = {{2024, true}, {2023, false}, {1900, false}, {2000, true}, {4, true},
                 {9996, true}, {0, false},    {-4, false},   {10000, false}};
    // A year is leap if divisible by 4, except centuries not divisible by 400, and only within 1
    // to 9999, so 0, -4 and 10000 are not leap.
    for (const Case &c : years)
        EXPECT_EQ(C00_IsLeapYear(c.year), c.leap) << c.year;

    const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t month = 1; month <= 12; ++month) {
        // The second argument is a leap flag that adds one day to February only; months outside 1
        // to 12 give 0.
        EXPECT_EQ(C00_DaysInMonth(month, 0), days[month - 1]);
        EXPECT_EQ(C00_DaysInMonth(month, 1), days[month - 1] + (month == 2));
    }
    EXPECT_EQ(C00_DaysInMonth(0, 0), 0);
    EXPECT_EQ(C00_DaysInMonth(13, 1), 0);
}

TEST(DateCodes, DayOfWeek)
{
    struct Case {
        int32_t date, weekday;  // 1 Sunday .. 7 Saturday
    } cases[] = {
        {20240303, 1}, {20240305, 3}, {20240309, 7}, {19700101, 5},
        {10101, 2},    {99991231, 6}, {20240229, 5}, {20240230, 0}, {0, 0},
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday; invalid codes such as February 30 and 0
    // give 0.
    for (const Case &c : cases)
        EXPECT_EQ(C00_DayOfWeek(c.date), c.weekday) << c.date;
}

}  // namespace
