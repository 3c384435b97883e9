// Code-page conversion of 8-bit texts, wide texts and UTF-8.
#include "tavrolib/c00_text.h"

#include "text/text_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tavro::test::canvas;

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in Windows-1250, UTF-16 and UTF-8.
const char kCzech1250[] = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy";
// The wide and UTF-8 forms hold the same sentence as kCzech1250, so each conversion can be checked
// against the other two.
const char16_t kCzechWide[] = u"Příliš žluťoučký kůň úpěl ďábelské ódy";
const char kCzechUtf8[] = "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 "
                          "\xC3\xBAp\xC4\x9Bl \xC4\x8F\xC3\xA1" "belsk\xC3\xA9 \xC3\xB3" "dy";

// Every test leaves the start setting behind.
class WideText : public ::testing::Test {
protected:
    // Restores code page 0 with 1 and 0, the start values read in CodePageSetting, so that no test
    // leaks its setting into the next.
    void TearDown() override { ASSERT_EQ(C00_SetUnicodeConvert(0, 1, 0), 1); }
};

TEST_F(WideText, CzechRoundTrips)
{
    char16_t wide[100];
    char narrow[100];
    // The last argument of StrToWide and WideToStr says whether the source is already wide.
    EXPECT_EQ(std::u16string(C00_StrToWide(wide, 100, kCzech1250, 0)), kCzechWide);
    EXPECT_STREQ(C00_WideToStr(narrow, 100, kCzechWide, 1), kCzech1250);
    EXPECT_STREQ(C00_WideToUtf8(narrow, 100, kCzechWide), kCzechUtf8);
    EXPECT_EQ(std::u16string(C00_Utf8ToWide(wide, 100, kCzechUtf8)), kCzechWide);
    // The library buffers, when no buffer is given.
    EXPECT_EQ(std::u16string(C00_StrToWide(nullptr, 0, kCzech1250, 0)), kCzechWide);
    EXPECT_STREQ(C00_WideToStr(nullptr, 0, kCzechWide, 1), kCzech1250);
    EXPECT_STREQ(C00_WideToUtf8(nullptr, 0, kCzechWide), kCzechUtf8);
    EXPECT_EQ(std::u16string(C00_Utf8ToWide(nullptr, 0, kCzechUtf8)), kCzechWide);
    EXPECT_EQ(std::u16string(C00_WidingStr64(kCzech1250)), kCzechWide);
    EXPECT_EQ(C00_CharToWide('\x9E'), u'ž');
    EXPECT_EQ(C00_CharToWide('\0'), u'\0');
}

TEST_F(WideText, AlreadyConvertedTextIsReturnedAsItIs)
{
    // When the flag says the source already has the target form, the source pointer itself is
    // returned.
    EXPECT_EQ(C00_StrToWide(nullptr, 0, kCzechWide, 1), kCzechWide);
    EXPECT_EQ(C00_WideToStr(nullptr, 0, kCzech1250, 0), kCzech1250);
}

// The size counts the terminator; the cut falls before a character that
// does not fit whole.
TEST_F(WideText, CutsAtTheBufferSize)
{
    // Size 4 leaves room for 3 characters and the terminator, and the units beyond stay untouched.
    // A character outside the 16-bit range needs two units, so size 3 keeps only "a" while size 4
    // fits the pair.
    auto wide = canvas<char16_t>(8);
    EXPECT_EQ(std::u16string(C00_StrToWide(wide.data(), 4, "abcdef", 0)), u"abc");
    EXPECT_EQ(wide.substr(4), u"####");
    EXPECT_EQ(std::u16string(C00_Utf8ToWide(wide.data(), 3, "a\xF0\x9F\x98\x80" "b")), u"a");  // no half pair
    EXPECT_EQ(std::u16string(C00_Utf8ToWide(wide.data(), 4, "a\xF0\x9F\x98\x80" "b")), u"a\U0001F600");

    auto narrow = canvas<char>(8);
    EXPECT_STREQ(C00_WideToStr(narrow.data(), 4, u"žluť", 1), "\x9Elu");
    EXPECT_EQ(narrow.substr(4), "####");
    // "a" and the 2-byte 'ž' take 3 bytes plus the terminator, which fills size 4 exactly.
    EXPECT_STREQ(C00_WideToUtf8(narrow.data(), 4, u"ažb"), "a\xC5\xBE");  // exactly full
    EXPECT_STREQ(C00_WideToUtf8(narrow.data(), 3, u"ažb"), "a");          // ž would not fit

    // A size of zero or below writes nothing, not even a terminator.
    for (int32_t size : {0, -1, INT32_MIN}) {
        auto untouched = canvas<char>(4);
        C00_WideToStr(untouched.data(), size, u"abc", 1);
        C00_WideToUtf8(untouched.data(), size, u"abc");
        EXPECT_EQ(untouched, "####");
        auto untouchedWide = canvas<char16_t>(4);
        C00_StrToWide(untouchedWide.data(), size, "abc", 0);
        C00_Utf8ToWide(untouchedWide.data(), size, "abc");
        EXPECT_EQ(untouchedWide, u"####");
    }

    // The library buffers hold 199 wide characters for StrToWide, 63 for WidingStr64 and 1023
    // bytes for both narrowing calls.
    std::string longText(300, 'x');
    EXPECT_EQ(std::u16string(C00_StrToWide(nullptr, 0, longText.c_str(), 0)).size(), 199u);
    EXPECT_EQ(std::u16string(C00_WidingStr64(longText.c_str())).size(), 63u);
    std::u16string longWide(2000, u'x');
    EXPECT_EQ(std::string(C00_WideToStr(nullptr, 0, longWide.c_str(), 1)).size(), 1023u);
    EXPECT_EQ(std::string(C00_WideToUtf8(nullptr, 0, longWide.c_str())).size(), 1023u);
}

TEST_F(WideText, WhatDoesNotConvertBecomesAQuestionMark)
{
    char narrow[16];
    char16_t wide[16];
    // A character missing from the code page, a lone surrogate, an invalid or cut UTF-8 sequence,
    // and an unassigned byte each become '?'.
    EXPECT_STREQ(C00_WideToStr(narrow, 16, u"a日b", 1), "a?b");
    EXPECT_STREQ(C00_WideToUtf8(narrow, 16, std::u16string{u'a', 0xD800, u'b'}.c_str()), "a?b");
    EXPECT_EQ(std::u16string(C00_StrToWide(wide, 16, "a\x81" "b", 0)), u"a?b");  // 0x81: no character
    EXPECT_EQ(std::u16string(C00_Utf8ToWide(wide, 16, "a\xFF" "b")), u"a?b");
    EXPECT_EQ(std::u16string(C00_Utf8ToWide(wide, 16, "a\xC5")), u"a?");  // cut sequence
    EXPECT_EQ(C00_CharToWide('\x81'), u'?');
    // A null source gives an empty text.
    EXPECT_EQ(std::u16string(C00_StrToWide(wide, 16, nullptr, 0)), u"");
    EXPECT_STREQ(C00_WideToStr(narrow, 16, nullptr, 1), "");
}

TEST_F(WideText, CodePageSetting)
{
    int32_t codePage = -1;
    uint32_t toWide = 99, toNarrow = 99;
    C00_GetUnicodeConvert(&codePage, &toWide, &toNarrow);
    EXPECT_EQ(codePage, 0);
    EXPECT_EQ(toWide, 1u);
    EXPECT_EQ(toNarrow, 0u);
    EXPECT_EQ(C00_CharToWide('\xE8'), u'č');

    // Under code page 1252, 0xE8 gives 'è', and 'č' has no byte there, so it narrows to '?'.
    ASSERT_EQ(C00_SetUnicodeConvert(1252, 8, 0x400), 1);
    C00_GetUnicodeConvert(&codePage, &toWide, &toNarrow);
    EXPECT_EQ(codePage, 1252);
    EXPECT_EQ(toWide, 8u);
    EXPECT_EQ(toNarrow, 0x400u);
    EXPECT_EQ(C00_CharToWide('\xE8'), u'è');
    char narrow[8];
    EXPECT_STREQ(C00_WideToStr(narrow, 8, u"čè", 1), "?\xE8");

    ASSERT_EQ(C00_SetUnicodeConvert(1, 1, 0), 1);  // the OEM code page 852
    EXPECT_EQ(C00_CharToWide('\xA7'), u'ž');
    // Under code page 65001, 8-bit texts are read as UTF-8.
    ASSERT_EQ(C00_SetUnicodeConvert(65001, 0, 0), 1);
    char16_t wide[8];
    EXPECT_EQ(std::u16string(C00_StrToWide(wide, 8, "\xC5\xBE", 0)), u"ž");

    // An unknown code page returns 0 and keeps the previous setting, 65001.
    for (int32_t unknown : {-5, 1200, 99999}) {
        EXPECT_EQ(C00_SetUnicodeConvert(unknown, 1, 0), 0) << unknown;
        C00_GetUnicodeConvert(&codePage, nullptr, nullptr);
        EXPECT_EQ(codePage, 65001);
    }
}

// The join is all or nothing. "abcde" and its terminator fill size 6, while size 5 returns 0 and
// leaves the buffer untouched. Null and empty parts add nothing, and the result is the joined
// length.
TEST_F(WideText, JoinsWhenTheWholeFits)
{
    auto out = canvas<char16_t>(12);
    EXPECT_EQ(C00_JoinWideStrings(out.data(), 6, u"ab", nullptr, u"cd", u"", u"e"), 5);
    EXPECT_EQ(std::u16string(out.c_str()), u"abcde");
    out = canvas<char16_t>(12);
    EXPECT_EQ(C00_JoinWideStrings(out.data(), 5, u"ab", nullptr, u"cd", u"", u"e"), 0);
    EXPECT_EQ(out, canvas<char16_t>(12));
    EXPECT_EQ(C00_JoinWideStrings(nullptr, 6, u"ab", nullptr, nullptr, nullptr, nullptr), 0);
}

// The third argument says whether the source is wide, and an 8-bit source is converted through the
// code page. The fourth argument caps the total length, so max 6 keeps "abžcxy". A last argument
// of 1 replaces the text instead of adding to it. The result is the new length. A null source
// leaves the text as it is, and a null output gives 0.
TEST_F(WideText, AddsEightBitOrWideTexts)
{
    char16_t out[16] = u"ab";
    EXPECT_EQ(C00_AddWideString(out, "\x9E" "c", 0, 10, 0), 4);
    EXPECT_EQ(std::u16string(out), u"abžc");
    EXPECT_EQ(C00_AddWideString(out, u"xyz", 1, 6, 0), 6);
    EXPECT_EQ(std::u16string(out), u"abžcxy");
    EXPECT_EQ(C00_AddWideString(out, "\xE8", 0, 10, 1), 1);
    EXPECT_EQ(std::u16string(out), u"č");
    EXPECT_EQ(C00_AddWideString(out, nullptr, 0, 10, 0), 1);
    EXPECT_EQ(C00_AddWideString(nullptr, "a", 0, 10, 0), 0);
}

}  // namespace
