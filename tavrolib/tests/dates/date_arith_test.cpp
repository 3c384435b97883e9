// Moving instants and differences between dates.
#include "tavrolib/c00_time.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeAddiator, MovesByDaysAndTimes)
{
    // '+' and '-' move by `days` plus an hhmmss span whose hours may pass 23: 990000 is 99 h, 4
    // days and 3 h, so 20240305 143005 becomes 20240309 173005. 's' ignores `days` and reads
    // hhmmss as signed seconds; any other op returns the instant unchanged.
    struct Case {
        int32_t date, time;
        char op;
        int32_t days, hhmmss;
        TavroBool result;
        int32_t outDate, outTime;
    } cases[] = {
        {20240228, 120000, '+', 1, 0, 1, 20240229, 120000},
        {20230228, 120000, '+', 1, 0, 1, 20230301, 120000},
        {20240228, 230000, '+', 0, 20000, 1, 20240229, 10000},
        {20240301, 0, '-', 1, 0, 1, 20240229, 0},
        {20240301, 30, '-', 0, 100, 1, 20240229, 235930},
        {20241231, 235959, '+', 0, 1, 1, 20250101, 0},
        {20240101, 0, '+', 366, 0, 1, 20250101, 0},
        {20240305, 143005, '+', 0, 990000, 1, 20240309, 173005},  // 99 hours
        // 's': a signed number of seconds; 90061 s are 1 day 01:01:01.
        {20241231, 230000, 's', 7, 90061, 1, 20250102, 101},
        {20240101, 3000, 's', 0, -3600, 1, 20231231, 233000},
        // Other ops leave the instant.
        {20240305, 143005, 'x', 5, 10000, 1, 20240305, 143005},
        // Invalid dates and results outside years 1 to 9999.
        {20240230, 0, '+', 1, 0, 0, 0, 0},
        {0, 0, 'x', 1, 0, 0, 0, 0},
        {99991231, 0, '+', 1, 0, 0, 0, 0},
        {10101, 0, '-', 0, 1, 0, 0, 0},
        {20240101, 0, 's', 0, INT32_MIN, 1, 19551213, 204552},
    };
    for (const Case &c : cases) {
        // Outputs start at -1, so each case proves both are written, with 0 and 0 on failure: an
        // invalid date, or a result outside years 1 to 9999.
        int32_t date = -1, time = -1;
        EXPECT_EQ(C00_DateTimeAddiator(c.date, c.time, c.op, c.days, c.hhmmss, &date, &time), c.result)
            << c.date << " " << c.time << " " << c.op << " " << c.days << " " << c.hhmmss;
        EXPECT_EQ(date, c.outDate) << c.date << " " << c.op << " " << c.days << " " << c.hhmmss;
        EXPECT_EQ(time, c.outTime) << c.date << " " << c.op << " " << c.days << " " << c.hhmmss;
    }
}

TEST(DateTimeAddiator, OutputsAreOptional)
{
    int32_t date = 0;
    // With both outputs null the call returns 0, while the date output alone is enough.
    EXPECT_EQ(C00_DateTimeAddiator(20240228, 0, '+', 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(C00_DateTimeAddiator(20240228, 0, '+', 1, 0, &date, nullptr), 1);
    EXPECT_EQ(date, 20240229);
}

TEST(DateTimeAddiator, NoDateMeansToday)
{
    int32_t before = C00_CurrentDate();
    int32_t date = 0, time = 0;
    // Date 0 stands for today; accepting either reading covers midnight passing during the call.
    EXPECT_EQ(C00_DateTimeAddiator(0, 120000, '+', 0, 0, &date, &time), 1);
    int32_t after = C00_CurrentDate();
    EXPECT_TRUE(date == before || date == after) << date;
    EXPECT_EQ(time, 120000);
    // Time -1 stands for the current time, which op 'x' passes through, so only its validity can
    // be checked.
    EXPECT_EQ(C00_DateTimeAddiator(20240305, -1, 'x', 0, 0, &date, &time), 1);
    EXPECT_EQ(date, 20240305);
    EXPECT_EQ(C00_TimeToInt(time / 10000, time / 100 % 100, time % 100), time);  // now
}

TEST(DateDifference, DaysAndCalendarParts)
{
    // Kind 0 gives signed days; kind 1 packs years times 10000 plus months times 100 plus days
    // (1130 is 11 months 30 days). Both are negative when date1 is later; an invalid date gives
    // 0x7FFFFFFF, while 0 and 0 give 0.
    struct Case {
        int32_t date1, date2, kind, difference;
    } cases[] = {
        {20240131, 20240301, 1, 101},  // one month and the day borrowed from January
        {20240131, 20240301, 0, 30},
        {20240301, 20240131, 1, -101},
        {20240301, 20240131, 0, -30},
        {20230315, 20240314, 1, 1130},
        {20230101, 20240101, 0, 365},
        {20240101, 20250101, 0, 366},
        {20240101, 20250101, 1, 10000},
        {20240229, 20250228, 1, 1128},
        {10101, 99991231, 0, 3652058},
        {20240101, 20240101, 1, 0},
        {20240230, 20240301, 0, 0x7FFFFFFF},
        {0, 20240101, 1, 0x7FFFFFFF},
        {0, 0, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C00_DateDifference(c.date1, c.date2, c.kind), c.difference)
            << c.date1 << " " << c.date2 << " kind " << c.kind;
}

}  // namespace
