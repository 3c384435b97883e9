// Decimal numbers held in thousandths.
#include "tavrolib/c00_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both '.' and ',' work as separators, and a non-zero separator argument adds another. Digits past
// the third decimal are cut, not rounded. A leading space is skipped, and results beyond int32_t
// saturate. Only 25 characters are read: 24 digits and the dot, so the ".5" is lost and 1 becomes
// 1000.
TEST(Thousandths, Reading)
{
    struct Case {
        const char *text;
        char separator;
        int32_t value;
    } cases[] = {
        {"123.456", 0, 123456}, {"-1,5", 0, -1500},   {"1;25", ';', 1250},
        {"1.2345", 0, 1234},    {".5", 0, 500},       {"-.5", 0, -500},
        {"42", 0, 42000},       {" 7.1", 0, 7100},    {"1.2.3", 0, 1300},
        {"abc", 0, 0},          {"", 0, 0},           {nullptr, 0, 0},
        {"99999999", 0, INT32_MAX},
        {"-99999999", 0, INT32_MIN},
        {"000000000000000000000001.5", 0, 1000},  // only 25 characters are read
    };
    for (const Case &c : cases)
        EXPECT_EQ(C00_DecimalStrNumTo1000(c.text, c.separator), c.value) << (c.text ? c.text : "(null)");
}

TEST(Thousandths, Writing)
{
    // Output always has three decimals. A separator of 0 gives '.', and ',' replaces it.
    EXPECT_STREQ(C00_DecimalNum1000ToStr(123456, 0), "123.456");
    EXPECT_STREQ(C00_DecimalNum1000ToStr(-1500, ','), "-1,500");
    EXPECT_STREQ(C00_DecimalNum1000ToStr(5, 0), "0.005");
    EXPECT_STREQ(C00_DecimalNum1000ToStr(-5, 0), "-0.005");
    EXPECT_STREQ(C00_DecimalNum1000ToStr(0, 0), "0.000");
    // INT32_MIN is written in full, with no overflow of the integer part.
    EXPECT_STREQ(C00_DecimalNum1000ToStr(INT32_MIN, 0), "-2147483.648");
}

// Decimals are cut, not rounded, and values above 3 give 3. Zero decimals drop the separator but
// keep a minus sign, as in "-0". A non-empty zeroText replaces a zero value, while an empty one
// prints the number. The units follow in order. Both variants must give the same text.
TEST(Thousandths, WritingWithDecimalsAndUnits)
{
    struct Case {
        int32_t value;
        int32_t decimals;
        const char *zeroText;
        const char *unit1;
        const char *unit2;
        std::string expected;
    } cases[] = {
        {1567, 0, nullptr, nullptr, nullptr, "1"},
        {1567, 1, nullptr, nullptr, nullptr, "1.5"},  // cut, not rounded
        {1567, 2, nullptr, nullptr, nullptr, "1.56"},
        {1567, 3, nullptr, nullptr, nullptr, "1.567"},
        {1567, 9, nullptr, nullptr, nullptr, "1.567"},
        {-500, 0, nullptr, nullptr, nullptr, "-0"},
        {0, 3, "none", " kg", "!", "none kg!"},
        {0, 3, "", " kg", nullptr, "0.000 kg"},
        {2000, 1, "none", " kg", nullptr, "2.0 kg"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(std::string(C00_DecimalNum1000ToStrEx2(c.value, 0, c.decimals, c.zeroText, c.unit1, c.unit2)),
                  c.expected);
        EXPECT_EQ(std::string(C00_DecimalNum1000ToStrEx(c.value, 0, c.decimals, c.zeroText, c.unit1, c.unit2)),
                  c.expected);
    }
    // The output is cut at 40 characters: "1,0" and 37 characters of the first unit, so the second
    // unit is lost.
    std::string longUnit(60, 'u');
    EXPECT_EQ(std::string(C00_DecimalNum1000ToStrEx2(1000, ',', 1, nullptr, longUnit.c_str(), "x")),
              "1,0" + std::string(37, 'u'));
}

}  // namespace
