// Display forms of date-time texts and date ranges.
#include "tavrolib/c00_time.h"

#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::size_t kInputLimit = 50;
constexpr std::size_t kStampLimit = 45;
constexpr std::size_t kResultCapacity = 80;

// Bits of the display kind.
constexpr int32_t kDateAlone = 1;
constexpr int32_t kTimeAlone = 2;
// Kind 8 shows hours and minutes only; bit 0x10 drops the year.
constexpr int32_t kHoursMinutes = 8;
constexpr int32_t kNoYear = 0x10;

// Width of every dated form with a year, up to the time.
constexpr std::size_t kDateWidth = 10;
// The time begins after the 10-column date and the two spaces that singleDate writes.
constexpr std::size_t kTimeColumn = 12;

struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    // A date whose parts are all zero counts as no date, and displayed then gives an empty text.
    bool none() const { return year == 0 && month == 0 && day == 0; }
};

// What a date-time or range text holds.
struct Stamp {
    Day date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool range = false;
    Day until;  // the range's second date
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number in `count` characters from `at`, as far as they are digits.
int digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    // Reading stops at the first non-digit or at the end of the text. Example: "20 3" read as four
    // digits gives 20.
    int value = 0;
    for (std::size_t i = at; i < at + count && i < text.size() && isDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

Day dayAt(std::string_view text, std::size_t at)
{
    return {digitsAt(text, at, 4), digitsAt(text, at + 4, 2), digitsAt(text, at + 6, 2)};
}

// The layout is YYYYMMDD at 0. An 'a' or 'A' at 8 means HHMMSS follows at 10, and the character at
// 9 is not read. A digit at 8 starts a second YYYYMMDD, which makes the text a range.
Stamp readStamp(std::string_view text, int32_t kind)
{
    Stamp s;
    s.date = dayAt(text, 0);
    // With the year zeroed, singleDate chooses its form without a year.
    if (kind & kNoYear)
        s.date.year = 0;
    char mark = text.size() > 8 ? text[8] : '\0';
    if (mark == 'a' || mark == 'A') {
        s.hour = digitsAt(text, 10, 2);
        s.minute = digitsAt(text, 12, 2);
        s.second = digitsAt(text, 14, 2);
    } else if (isDigit(mark)) {
        s.range = true;
        s.until = dayAt(text, 8);
    }
    return s;
}

struct Text {
    char data[kResultCapacity] = {};
    // The view ends at the first NUL; the buffer starts zeroed, so a Text that was never written
    // is empty.
    std::string_view view() const { return data; }
};

Text timeText(const Stamp &s, int32_t kind)
{
    Text t;
    // For a date alone, the time text stays empty.
    if (kind & kDateAlone)
        return t;
    bool shortForm = kind & kHoursMinutes;
    if (C00_GetCas24hod() == 1) {
        if (shortForm)
            std::snprintf(t.data, sizeof t.data, "%2d:%02d", s.hour, s.minute);
        else
            std::snprintf(t.data, sizeof t.data, "%2d:%02d:%02d ", s.hour, s.minute, s.second);
        return t;
    }
    char letter = s.hour < 12 ? 'a' : 'p';
    // On the 12-hour clock, hour 0 becomes 12a, 12 stays 12p, and 13 to 23 become 1p to 11p.
    int hour = s.hour > 12 ? s.hour - 12 : s.hour == 0 ? 12 : s.hour;
    if (shortForm)
        std::snprintf(t.data, sizeof t.data, "%2d:%02d%c", hour, s.minute, letter);
    else
        std::snprintf(t.data, sizeof t.data, "%2d:%02d:%02d%c", hour, s.minute, s.second, letter);
    return t;
}

Text singleDate(const Day &d, const char *time)
{
    Text t;
    char *out = t.data;
    constexpr std::size_t n = sizeof t.data;
    bool year = d.year != 0;
    switch (C00_GetDateFormat()) {
    case 1:
        // Day and month are padded to two columns, so every form with a four-digit year is exactly
        // 10 characters before the two spaces and the time. kDateWidth and kTimeColumn depend on
        // that width.
        year ? std::snprintf(out, n, "%2d-%2d %4d  %s", d.day, d.month, d.year, time)
             : std::snprintf(out, n, "%2d-%2d  %s", d.day, d.month, time);
        break;
    case 2:
        year ? std::snprintf(out, n, "%2d.%2d.%4d  %s", d.day, d.month, d.year, time)
             : std::snprintf(out, n, "%2d.%2d.  %s", d.day, d.month, time);
        break;
    case 3:
        year ? std::snprintf(out, n, "%2d-%2d %4d  %s", d.month, d.day, d.year, time)
             : std::snprintf(out, n, "%2d-%2d  %s", d.month, d.day, time);
        break;
    default:
        year ? std::snprintf(out, n, "%4d/%02d/%02d  %s", d.year, d.month, d.day, time)
             : std::snprintf(out, n, "%02d/%02d  %s", d.month, d.day, time);
        break;
    }
    return t;
}

// The second date comes first.
Text dateRange(const Day &from, const Day &to)
{
    Text t;
    char *out = t.data;
    constexpr std::size_t n = sizeof t.data;
    switch (C00_GetDateFormat()) {
    case 1:
        std::snprintf(out, n, "%2d-%2d %4d-%2d-%2d %4d", to.day, to.month, to.year, from.day, from.month, from.year);
        break;
    case 2:
        std::snprintf(out, n, "%2d.%2d.%4d-%2d.%2d.%4d", to.day, to.month, to.year, from.day, from.month, from.year);
        break;
    case 3:
        std::snprintf(out, n, "%2d-%2d %4d-%2d-%2d %4d", to.month, to.day, to.year, from.month, from.day, from.year);
        break;
    default:
        std::snprintf(out, n, "%4d/%02d/%02d-%4d/%02d/%02d", to.year, to.month, to.day, from.year, from.month,
                      from.day);
        break;
    }
    return t;
}

std::string_view displayed(const Stamp &s, int32_t kind, const Text &time, Text &whole)
{
    if (s.date.none())
        return {};
    if (s.range)
        whole = dateRange(s.date, s.until);
    else if ((kind & ~kNoYear) == kDateAlone && s.date.month == 0 && s.date.day == 0)
        std::snprintf(whole.data, sizeof whole.data, "%4d", s.date.year);
    else
        whole = singleDate(s.date, time.data);
    std::string_view text = whole.view();
    // A date alone is cut to the first 10 characters, which removes the time; for a range it keeps
    // the first date printed.
    if (kind & kDateAlone)
        text = text.substr(0, kDateWidth);
    if (kind & (kTimeAlone | kHoursMinutes)) {
        // The time is what follows the date; a date without its year is
        // narrower, so the time text itself is given.
        if (!s.range)
            return time.view();
        text = text.substr(std::min(text.size(), kTimeColumn));
    }
    return text;
}

}  // namespace

TAVRO_API const char *C00_DateTimeConvert(const char *text, int32_t kind)
{
    static tavro::ResultBuffer<kResultCapacity> result;
    // Parse, build the time part, then choose what is shown. The text is held in the static result
    // until the next call.
    Stamp s = readStamp(tavro::text::boundedView(text, kInputLimit), kind);
    Text time = timeText(s, kind);
    Text whole;
    return result.set(displayed(s, kind, time, whole));
}

TAVRO_API const char *C00_GetFormatedTime(int32_t date, int32_t time, const char *text,
                                          const char *text2, int32_t kind)
{
    static tavro::ResultBuffer<kResultCapacity> result;
    char buf[kStampLimit + 1];
    // With text2, the two parts are joined by "aa", so text2 is read as the time after the date in
    // text. Example: "20230615" and "143000" give "20230615aa143000".
    if (text) {
        std::string_view first = tavro::text::boundedView(text, kStampLimit);
        std::snprintf(buf, sizeof buf, "%.*s%s%s", static_cast<int>(first.size()), first.data(), text2 ? "aa" : "",
                      text2 ? text2 : "");
    } else {
        // Date and time are zero-padded to 8 and 6 digits around "aa", matching the layout
        // readStamp expects.
        std::snprintf(buf, sizeof buf, "%08daa%06d", date, time);
    }
    std::string_view stamp(buf);
    // Only an empty text gives null.
    if (stamp.empty())
        return nullptr;
    Stamp s = readStamp(stamp, kind);
    const Day &d = s.date;
    char out[kResultCapacity];
    // The year bit is left out when choosing the form, although readStamp has already zeroed the
    // year for it. 0, 1, 2 and 8 go to the display form, 4 to 6 give fixed forms, 64 and 68 give
    // 14 digits, and any other kind returns the stamp unchanged.
    switch (kind & ~kNoYear) {
    case 0:
    case 1:
    case 2:
    case 8: return result.set(C00_DateTimeConvert(buf, kind));
    case 4:
        std::snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, s.hour, s.minute,
                      s.second);
        return result.set(out);
    case 5: std::snprintf(out, sizeof out, "%04d/%02d/%02d", d.year, d.month, d.day); return result.set(out);
    case 6: std::snprintf(out, sizeof out, "%02d:%02d:%02d", s.hour, s.minute, s.second); return result.set(out);
    case 64:
    case 68:
        std::snprintf(out, sizeof out, "%04d%02d%02d%02d%02d%02d", d.year, d.month, d.day, s.hour, s.minute,
                      s.second);
        return result.set(out);
    default: return result.set(stamp);
    }
}
