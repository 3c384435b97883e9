// The parts of the header module below its C interface: birth-number
// decoding, the scrambling of header files and the default key, and the
// compiled-in copy of the tools, whose headers carry no identification.
#include "records/header/birth_number.h"
#include "records/header/file_key.h"
#include "support/temp_root.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/library.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tavro::test {
namespace {

std::string ascii(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

struct DecodeCase {
    const char16_t *text;
    int32_t result;
    int32_t gender;  // 0: not handed out
};

TEST(BirthNumber, Decodes)
{
    constexpr int32_t kToday = 20240615;
    const DecodeCase cases[] = {
        {u"850101/0001", 19850101, 1},
        {u"855101/0006", 19850101, 2},    // female: month + 50
        {u"995101/0003", 19990101, 2},
        {u"  850101/0001 ", 19850101, 1},  // blanks around
        {u"040101/123", 19040101, 1},      // nine digits: the 1900s even below 54
        {u"045101/123", 19040101, 2},
        {u"8501010001", -19850101, 1},     // no '/': suspicious
        {u"850101/0002", -19850101, 1},    // wrong check digit
        {u"300101/0001", -19300101, 1},    // 2030 lies ahead: 100 years back
        {u"240616/0009", -19240616, 1},    // tomorrow, moved back
        {u"240615/0000", 20240615, 1},     // today
        {u"851301/0001", 0, 0},            // month 13
        {u"850230/0001", 0, 0},            // 30 February
        {u"000000/0000", 0, 0},
        {u"85010/0001", 0, 0},             // a non-digit in the date part
        {u"8a0101/0001", 0, 0},
        {u"850101/00011", 0, 0},           // too long
        {u"850101/00", 0, 0},              // too short
        {u"", 0, 0},
    };
    for (const DecodeCase &c : cases) {
        int32_t gender = 0;
        EXPECT_EQ(tavro::header::decodeBirthNumber(c.text, kToday, &gender), c.result) << ascii(c.text);
        EXPECT_EQ(gender, c.gender) << ascii(c.text);
    }
}

TEST(BirthNumber, TenDigitsTakeTheCheckDigitFromTheNineBefore)
{
    // 855101000 mod 11 is 6: only the check digit 6 is plausible.
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        std::u16string text = u"855101/000";
        text += digit;
        int32_t result = tavro::header::decodeBirthNumber(text, 20240615, nullptr);
        EXPECT_EQ(result, digit == u'6' ? 19850101 : -19850101) << int(digit);
    }
}

TEST(HeaderFileKey, ScramblingTwiceGivesTheBytesBack)
{
    unsigned char bytes[300];
    for (int i = 0; i < 300; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    tavro::header::scramble(bytes, 300, -123456);
    EXPECT_NE(bytes[1], 7);
    tavro::header::scramble(bytes, 300, -123456);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 7));
    EXPECT_EQ(tavro::header::defaultFileKey(), 20010901);
    setenv("TAVRO_HEADER_KEY", "77", 1);
    EXPECT_EQ(tavro::header::defaultFileKey(), 77);
    setenv("TAVRO_HEADER_KEY", "77x", 1);
    EXPECT_EQ(tavro::header::defaultFileKey(), 20010901);
    unsetenv("TAVRO_HEADER_KEY");
}

TEST(ToolBuild, HeadersCarryNoIdentification)
{
    TempRoot root;
    ASSERT_EQ(LibraryStartStop(1), 1);
    EXPECT_STREQ(C03_GetHlavIdStr(), "");
    ASSERT_EQ(C03_HlavickaOpen(5, 0, 0), 1);
    auto *h = static_cast<const char *>(C03_HlavickaBasePointer());
    EXPECT_STREQ(h, "<20010901A>");
    EXPECT_EQ(C03_GetHlavVerzePlati(), 20010901);
    std::string file = root.path() + "/any.txt";
    std::ofstream(file) << "any text at all";
    EXPECT_EQ(C03_TestFileHlav(file.c_str()), 1);
    C03_HlavickaClose();
    LibraryStartStop(0);
}

}  // namespace
}  // namespace tavro::test
