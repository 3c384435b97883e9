// Reading a date that a user typed, in the order of the date format.
#include "tavrolib/c00_time.h"

#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kInputLimit = 25;
constexpr int32_t kEarliestYear = 1801;
constexpr int32_t kLatestYear = 9999;
constexpr int32_t kNumberCeiling = 99999;

// The first three numbers of `text`, split at every character that is not
// a digit; how many there were.
int readNumbers(std::string_view text, int32_t (&numbers)[3])
{
    int count = 0;
    // Stops after three numbers, and any run of non-digits separates them. Example: "5.12.2023"
    // gives 5, 12 and 2023.
    for (std::size_t i = 0; i < text.size() && count < 3;) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int32_t value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = std::min(value * 10 + (text[i] - '0'), kNumberCeiling);
        numbers[count++] = value;
    }
    return count;
}

}  // namespace

TAVRO_API const char *C00_DateDecoding(const char *text, int32_t *year, int32_t *month, int32_t *day)
{
    static tavro::ResultBuffer<64> result;
    int32_t n[3] = {0, 0, 0};
    int count = readNumbers(tavro::text::boundedView(text, kInputLimit), n);
    int32_t y = 0, m = 0, d = 0;
    // A single number is read as a year, with month and day 0.
    if (count == 1) {
        y = n[0];
    } else if (count > 1) {
        // Formats 1 and 2 read day-month-year, format 3 reads month-day-year, and any other value
        // reads year-month-day.
        switch (C00_GetDateFormat()) {
        case 1:
        case 2: d = n[0], m = n[1], y = n[2]; break;
        case 3: m = n[0], d = n[1], y = n[2]; break;
        default: y = n[0], m = n[1], d = n[2]; break;
        }
    }
    // Month and day are only bounded from above. Zero passes, so a year alone, or a date such as
    // 31 February, is kept.
    if (y < kEarliestYear || y > kLatestYear || m > 12 || d > 31)
        y = m = d = 0;
    if (year)
        *year = y;
    if (month)
        *month = m;
    if (day)
        *day = d;
    // For no date, the input itself is returned, or an empty text when the input is null.
    if (y == 0)
        return text ? text : "";
    char stamp[40];
    // Builds the YYYYMMDDaaHHMMSS stamp at midnight and returns its kind 1 (date alone) display
    // form.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02daa000000", y, m, d);
    return result.set(C00_DateTimeConvert(stamp, 1));
}
