// Now, the kept moment, stopwatches.
#include "tavrolib/c00_time.h"

#include "dates/shape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(Clock, TodayAndNowAreValid)
{
    // The current date must decode as a valid code, and the current time, split by /10000, /100 %
    // 100 and % 100 (143005 gives 14, 30, 05), must re-encode to itself.
    int32_t date = C00_CurrentDate();
    EXPECT_EQ(C00_IntToDate(date, nullptr, nullptr, nullptr), 1) << date;
    int32_t time = C00_CurrentTime();
    EXPECT_EQ(C00_TimeToInt(time / 10000, time / 100 % 100, time % 100), time);
}

TEST(Clock, KeptMomentIsRefreshedOnRequest)
{
    TavroSystemTime moment{};
    // Refresh flag 1 reads the clock into `moment`, and kind 4 must match the stamp built from its
    // fields; C00_DayOfWeek counts Sunday as 1, one above the stored field.
    std::string stamp = C00_GetCurrentTime(&moment, 1, 4);
    EXPECT_TRUE(tavro::test::hasShape(stamp, "9999/99/99 99:99:99")) << stamp;
    char expected[48];
    std::snprintf(expected, sizeof expected, "%04d/%02d/%02d %02d:%02d:%02d", moment.year, moment.month, moment.day,
                  moment.hour, moment.minute, moment.second);
    EXPECT_EQ(stamp, expected);
    int32_t date = moment.year * 10000 + moment.month * 100 + moment.day;
    EXPECT_EQ(C00_DayOfWeek(date), moment.dayOfWeek + 1);
    EXPECT_LT(moment.milliseconds, 1000);

    // Without refresh the same moment comes back, in any kind.
    TavroSystemTime again{};
    // With refresh 0 the kept moment comes back byte for byte, and kind 64 gives its bare digits.
    std::string digits = C00_GetCurrentTime(&again, 0, 64);
    EXPECT_EQ(std::memcmp(&again, &moment, sizeof moment), 0);
    std::snprintf(expected, sizeof expected, "%04d%02d%02d%02d%02d%02d", moment.year, moment.month, moment.day,
                  moment.hour, moment.minute, moment.second);
    EXPECT_EQ(digits, expected);
    EXPECT_NE(C00_GetCurrentTime(nullptr, 0, 0), nullptr);
}

TEST(Stopwatch, MeasuresSinceRestart)
{
    C00_StopWatchMs(3, 1);
    C00_DelayMs(30);
    int32_t first = C00_StopWatchMs(3, 0);
    EXPECT_GE(first, 30);
    EXPECT_LT(first, 60000);
    // A restart returns the elapsed time before zeroing, so the next reading is smaller; slots -1
    // and 10 give 0, and zero or negative delays must simply return.
    EXPECT_GE(C00_StopWatchMs(3, 1), first);  // gives the time, then restarts
    EXPECT_LT(C00_StopWatchMs(3, 0), first);
    EXPECT_EQ(C00_StopWatchMs(-1, 1), 0);
    EXPECT_EQ(C00_StopWatchMs(10, 1), 0);
    C00_DelayMs(-5);
    C00_DelayMs(0);
}

}  // namespace
