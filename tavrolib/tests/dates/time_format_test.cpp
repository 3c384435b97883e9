// Display forms of dates and times, and reading typed dates.
#include "tavrolib/c00_time.h"

#include "dates/display_settings.h"
#include "dates/shape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DateTimeConvert = tavro::test::DisplaySettings;
using GetFormatedTime = tavro::test::DisplaySettings;
using DateDecoding = tavro::test::DisplaySettings;
using DateFormatString = tavro::test::DisplaySettings;

// A stamp is eight date digits, a two-letter mark, then six time digits; in a range the mark and
// time are replaced by a second date.
const char kStamp[] = "20240305aa143005";

struct ConvertCase {
    int32_t format;
    uint8_t clock24;
    const char *text;
    int32_t kind;
    std::string expected;
};

TEST_F(DateTimeConvert, EveryFormatAndKind)
{
    // Kind 0 shows date and time, 1 the date, 2 the time, 8 the time without seconds, and bit 0x10
    // drops the year. Two blanks join date and time, and the time keeps a trailing blank that
    // becomes 'a' or 'p' on the 12-hour clock, where 00:05 reads 12:05:00a and 14:30 reads '
    // 2:30p'. Ranges print the later date first.
    const ConvertCase cases[] = {
        // Format 0, year/month/day.
        {0, 1, kStamp, 0, "2024/03/05  14:30:05 "},
        {0, 1, kStamp, 1, "2024/03/05"},
        {0, 1, kStamp, 2, "14:30:05 "},
        {0, 1, kStamp, 8, "14:30"},
        {0, 1, kStamp, 0x10, "03/05  14:30:05 "},
        {0, 1, kStamp, 0x11, "03/05  "},
        // Format 1, day-month year.
        {1, 1, kStamp, 0, " 5- 3 2024  14:30:05 "},
        {1, 1, kStamp, 1, " 5- 3 2024"},
        {1, 1, kStamp, 0x10, " 5- 3  14:30:05 "},
        // Format 2, day.month.year.
        {2, 1, kStamp, 0, " 5. 3.2024  14:30:05 "},
        {2, 1, kStamp, 1, " 5. 3.2024"},
        {2, 1, kStamp, 2, "14:30:05 "},
        {2, 1, kStamp, 0x10, " 5. 3.  14:30:05 "},
        // Format 3, month-day year.
        {3, 1, kStamp, 0, " 3- 5 2024  14:30:05 "},
        {3, 1, kStamp, 0x10, " 3- 5  14:30:05 "},
        // The time alone also without the year (the date is then narrower).
        {0, 1, kStamp, 0x12, "14:30:05 "},
        {2, 1, kStamp, 0x18, "14:30"},
        // The 12-hour clock; any value but 1 selects it.
        {2, 0, kStamp, 0, " 5. 3.2024   2:30:05p"},
        {2, 0, kStamp, 2, " 2:30:05p"},
        {2, 2, kStamp, 8, " 2:30p"},
        {0, 0, "20240305aa000500", 2, "12:05:00a"},
        {0, 0, "20240305aa120000", 8, "12:00p"},
        {0, 0, "20240305aa115959", 8, "11:59a"},
        // A year alone; no date; a date without a time; an upper-case mark.
        {2, 1, "20240000aa000000", 1, "2024"},
        {0, 1, "20240000aa000000", 0, "2024/00/00   0:00:00 "},
        {0, 1, "00000000aa143005", 0, ""},
        {0, 1, "20240305", 0, "2024/03/05   0:00:00 "},
        {0, 1, "20240305AA143005", 8, "14:30"},
        {0, 1, "garbage", 0, ""},
        {0, 1, nullptr, 0, ""},
        // Ranges: the second date first.
        {0, 1, "2024030520240310", 0, "2024/03/10-2024/03/05"},
        {1, 1, "2024030520240310", 0, "10- 3 2024- 5- 3 2024"},
        {2, 1, "2024030520240310", 0, "10. 3.2024- 5. 3.2024"},
        {3, 1, "2024030520240310", 0, " 3-10 2024- 3- 5 2024"},
        {0, 1, "2024030520240310", 1, "2024/03/10"},
    };
    for (const ConvertCase &c : cases) {
        // Format and clock are set for each case; the fixture restores format 0 and the 24-hour
        // clock afterwards.
        C00_SetDateFormat(c.format);
        C00_SetCas24hod(c.clock24);
        EXPECT_EQ(std::string(C00_DateTimeConvert(c.text, c.kind)), c.expected)
            << (c.text ? c.text : "(null)") << " format " << c.format << " clock " << int(c.clock24) << " kind "
            << c.kind;
    }
}

TEST_F(DateTimeConvert, ReadsAtMostFiftyCharacters)
{
    // Input past the stamp is ignored, so 100 extra digits give the same result as kStamp alone.
    std::string longText = std::string(kStamp) + std::string(100, '9');
    EXPECT_EQ(std::string(C00_DateTimeConvert(longText.c_str(), 0)), "2024/03/05  14:30:05 ");
}

TEST_F(GetFormatedTime, EveryKind)
{
    struct Case {
        int32_t kind;
        std::string expected;
    } cases[] = {
        {0, "2024/03/05  14:30:05 "},
        {1, "2024/03/05"},
        {2, "14:30:05 "},
        {8, "14:30"},
        {0x11, "03/05  "},
        {4, "2024/03/05 14:30:05"},
        {5, "2024/03/05"},
        {6, "14:30:05"},
        {64, "20240305143005"},
        {68, "20240305143005"},
        {3, "20240305aa143005"},
        {-1, "20240305aa143005"},
    };
    for (const Case &c : cases) {
        // Each kind must give the same text whether the moment comes as integers, as one stamp, or
        // as separate date and time texts. Kinds 4 to 6 give a plain form with one blank, 64 and
        // 68 give bare digits, and 3 and -1 give the raw stamp.
        EXPECT_EQ(std::string(C00_GetFormatedTime(20240305, 143005, nullptr, nullptr, c.kind)), c.expected)
            << "kind " << c.kind;
        EXPECT_EQ(std::string(C00_GetFormatedTime(0, 0, kStamp, nullptr, c.kind)), c.expected) << "kind " << c.kind;
        EXPECT_EQ(std::string(C00_GetFormatedTime(0, 0, "20240305", "143005", c.kind)), c.expected)
            << "kind " << c.kind;
    }
}

TEST_F(GetFormatedTime, EdgesOfTheInput)
{
    // A zero time still prints as 00:00:00, a zero date and time print nothing, an empty text
    // yields null even when integers are given, and the raw kind keeps only the first 45
    // characters.
    EXPECT_STREQ(C00_GetFormatedTime(20240305, 0, nullptr, nullptr, 4), "2024/03/05 00:00:00");
    EXPECT_STREQ(C00_GetFormatedTime(0, 0, nullptr, nullptr, 0), "");
    EXPECT_EQ(C00_GetFormatedTime(20240305, 143005, "", nullptr, 0), nullptr);
    std::string longText(100, '1');
    EXPECT_EQ(std::string(C00_GetFormatedTime(0, 0, longText.c_str(), nullptr, 3)), std::string(45, '1'));
}

TEST_F(DateDecoding, ReadsByTheDateFormat)
{
    // The field order follows the set format, and digits split at any non-digit, including bytes
    // above 127. One number is a year and two leave the day at 0; years 1800 and 10000, month 13,
    // day 32, a lone day-month pair and overlong numbers all fail.
    struct Case {
        int32_t format;
        const char *text;
        int32_t year, month, day;
        std::string display;  // empty: the input comes back
    } cases[] = {
        {2, "5.3.2024", 2024, 3, 5, " 5. 3.2024"},
        {1, "5-3 2024", 2024, 3, 5, " 5- 3 2024"},
        {0, "2024-3-5", 2024, 3, 5, "2024/03/05"},
        {3, "3/5/2024", 2024, 3, 5, " 3- 5 2024"},
        {2, "2024", 2024, 0, 0, "2024"},  // one number is a year
        {0, "2024/3", 2024, 3, 0, "2024/03/00"},
        {2, "5\xE1" "3.2024", 2024, 3, 5, " 5. 3.2024"},  // a byte above 127 splits too
        {2, "5.3.1800", 0, 0, 0, ""},
        {2, "5.3.10000", 0, 0, 0, ""},
        {2, "5.13.2024", 0, 0, 0, ""},
        {2, "32.1.2024", 0, 0, 0, ""},
        {2, "5.3", 0, 0, 0, ""},
        {2, "no date", 0, 0, 0, ""},
        {2, "                      5.3.2024", 0, 0, 0, ""},  // only 25 characters are read
        {2, "99999999999999.3.2024", 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        C00_SetDateFormat(c.format);
        int32_t y = -1, m = -1, d = -1;
        const char *shown = C00_DateDecoding(c.text, &y, &m, &d);
        EXPECT_EQ(y, c.year) << c.text;
        EXPECT_EQ(m, c.month) << c.text;
        EXPECT_EQ(d, c.day) << c.text;
        // On failure the input pointer itself comes back, so pointers are compared, not texts.
        if (c.display.empty())
            EXPECT_EQ(shown, c.text);
        else
            EXPECT_EQ(std::string(shown), c.display) << c.text;
    }
    EXPECT_STREQ(C00_DateDecoding(nullptr, nullptr, nullptr, nullptr), "");
}

TEST_F(DateFormatString, LabelsAndSamples)
{
    // With format 3 set, the first argument still picks the sample's layout: 2 gives
    // day.month.year and 0 gives year/month/day, and the set format stays 3. Without language
    // tables, labels come out as bracketed ids.
    C00_SetDateFormat(3);
    EXPECT_STREQ(C00_GetDateFormatString(2, 0, 5), "[4]");
    EXPECT_STREQ(C00_GetDateFormatString(1, 100, 4), "[#id0102]");  // no language tables are loaded
    EXPECT_TRUE(tavro::test::hasShape(C00_GetDateFormatString(2, 0, 1), "_9._9.9999"));
    EXPECT_TRUE(tavro::test::hasShape(C00_GetDateFormatString(0, 100, 1), "9999/99/99  [#id0100]"));
    EXPECT_EQ(C00_GetDateFormat(), 3);
}

TEST(DisplaySettings, SettersKeepValidFormatsOnly)
{
    // Without the fixture, this test expects the library defaults, format 0 and the 24-hour clock.
    // Formats 4 and -1 are refused and the current one is returned, while any clock value is
    // stored, so both settings are put back at the end.
    EXPECT_EQ(C00_GetDateFormat(), 0);
    EXPECT_EQ(C00_GetCas24hod(), 1);
    EXPECT_EQ(C00_SetDateFormat(2), 2);
    EXPECT_EQ(C00_SetDateFormat(4), 2);
    EXPECT_EQ(C00_SetDateFormat(-1), 2);
    EXPECT_EQ(C00_SetDateFormat(0), 0);
    EXPECT_EQ(C00_SetCas24hod(7), 7);
    EXPECT_EQ(C00_GetCas24hod(), 7);
    EXPECT_EQ(C00_SetCas24hod(1), 1);
}

}  // namespace
