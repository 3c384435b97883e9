// Birth numbers: decoding, the test against gender and birth date, the mode,
// and ages.
#include "header/header_fixture.h"

#include "tavrolib/c00_time.h"

namespace tavro::test {
namespace {

TEST_F(HeaderTest, DecodingNeedsBirthNumberMode)
{
    // A negative argument only reads the mode, and decoding answers 0 until the mode is switched
    // on.
    EXPECT_EQ(C03_RcIdMode(-1), 0);
    EXPECT_EQ(C03_DecodeRCID(u"850101/0001", 1, 0, nullptr), 0);
    EXPECT_EQ(C03_RcIdMode(1), 1);
    int32_t gender = 0;
    // Month 51 is month 1 plus 50, so the gender comes back as 2 and the date as 19850101.
    EXPECT_EQ(C03_DecodeRCID("855101/0006", 0, 0, &gender), 19850101);
    EXPECT_EQ(gender, 2);
    C03_WPutHlav(u"850101/0001", 232, 1);
    // With null text the birth number stored at item 232 is decoded.
    EXPECT_EQ(C03_DecodeRCID(nullptr, 0, 0, nullptr), 19850101);
    // The veterinary mode never decodes.
    C00_ApplicationMode(2);
    EXPECT_EQ(C03_RcIdMode(-1), 0);
    EXPECT_EQ(C03_RcIdMode(1), 0);
    EXPECT_EQ(C03_DecodeRCID(u"850101/0001", 1, 0, nullptr), 0);
}

struct GenderCase {
    const char16_t *number;
    const char16_t *birthDate;
    int32_t gender;
    int32_t flags;
};

TEST_F(HeaderTest, BirthNumberAgainstGenderAndBirthDate)
{
    C00_SetDateFormat(2);
    C03_RcIdMode(1);
    // The flags add up: 1 an unreadable number, 2 a wrong check digit, 4 a gender mismatch, 8 a
    // birth date mismatch; gender 0 is not compared.
    const GenderCase cases[] = {
        {u"850101/0001", u"1.1.1985", 1, 0},
        {u"850101/0001", u"1.1.1985", 2, 4},
        {u"850101/0001", u"2.1.1985", 1, 8},
        {u"850101/0001", u"2.1.1985", 0, 8},
        {u"850101/0002", u"1.1.1985", 1, 2},
        {u"850101/0002", u"1.1.1985", 2, 2 | 4},
        {u"xx", nullptr, 1, 1},
    };
    for (const GenderCase &c : cases)
        EXPECT_EQ(C03_TestRcIdGender(c.number, 1, c.birthDate, 1, c.gender), c.flags) << ascii(c.number);
    // The header's gender and birth date.
    C03_WPutHlav(u"855101/0006", 232, 1);
    C03_CPutHlav(2, 274);
    C03_WPutHlav("1.1.1985", 275, 0);
    // With null texts and gender -1 the header's own items are used: 274 is the gender compared
    // with the female number, 275 the birth date.
    EXPECT_EQ(C03_TestRcIdGender(nullptr, 0, nullptr, 0, -1), 0);
    C03_CPutHlav(1, 274);
    EXPECT_EQ(C03_TestRcIdGender(nullptr, 0, nullptr, 0, -1), 4);
    C03_RcIdMode(0);
    // With the mode off nothing is tested, not even an unreadable number.
    EXPECT_EQ(C03_TestRcIdGender(u"xx", 1, nullptr, 0, 1), 0);
}

TEST_F(HeaderTest, Ages)
{
    int32_t today = C00_CurrentDate();
    // Subtracting 10000 from a yyyymmdd date moves it one year back.
    int32_t yearAgo = today - 10000;
    if (today % 10000 == 229)
        yearAgo = today - 10000 - 1;  // 29 February: a year ago was the 28th
    // The 32-bit item is zeroed first, then the year goes in as a 16-bit value at 275, the month
    // at 277 and the day at 278.
    C03_I32PutHlav(0, 275);
    C03_IPutHlav(static_cast<int16_t>(yearAgo / 10000), 275);
    C03_CPutHlav(static_cast<uint8_t>(yearAgo / 100 % 100), 277);
    C03_CPutHlav(static_cast<uint8_t>(yearAgo % 100), 278);
    EXPECT_EQ(C03_GetAge(3, 0), 1);
    EXPECT_EQ(C03_GetAge(2, 0), 12);

    C03_WPutHlav("1.1.2000", 275, 0);
    C03_SetRecordTimeEx(20240315, 0, 0);
    C03_SetRecordTimeEx(19991231, 0, 1);
    // From 1.1.2000 to 15.3.2024: kind 0 gives 8840 days, kind 1 packs 24 years, 2 months, 14 days
    // as 240214, kind 2 gives 290 months, kind 3 24 years; an unknown kind or item gives -1.
    const std::pair<std::pair<int32_t, int32_t>, int32_t> cases[] = {
        {{0, 2056}, 8840}, {{1, 2058}, 240214}, {{2, 2059}, 290}, {{3, 2056}, 24},
        {{3, 2063}, -1},   // before the birth
        {{4, 2056}, -1},   {{3, 1234}, -1},
    };
    for (auto [args, expected] : cases)
        EXPECT_EQ(C03_GetAge(args.first, args.second), expected) << args.first << " " << args.second;

    // Without a birth date the birth number stands in for it.
    C03_I32PutHlav(0, 275);
    C03_RcIdMode(1);
    C03_WPutHlav(u"000101/0009", 232, 1);
    // 000101/0009 decodes to 1.1.2000, so the age is again 24 years.
    EXPECT_EQ(C03_GetAge(3, 2056), 24);
}

}  // namespace
}  // namespace tavro::test
