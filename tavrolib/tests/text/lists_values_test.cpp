// Lists, line breaking, framing, hexadecimal, key names and bits.
#include "tavrolib/c00_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Null becomes nullopt, so the tests can tell a missing element from an empty one.
std::optional<std::string> text(const char *s)
{
    return s ? std::optional<std::string>(s) : std::nullopt;
}

TEST(GetElementStr, CountsFromZero)
{
    EXPECT_EQ(text(C00_GetElementStr("a,b,,d", 0, ',')), "a");
    EXPECT_EQ(text(C00_GetElementStr("a,b,,d", 1, ',')), "b");
    EXPECT_EQ(text(C00_GetElementStr("a,b,,d", 2, ',')), "");
    EXPECT_EQ(text(C00_GetElementStr("a,b,,d", 3, ',')), "d");
    EXPECT_EQ(text(C00_GetElementStr("a,b,,d", 4, ',')), std::nullopt);
    EXPECT_EQ(text(C00_GetElementStr("a,b,,d", -1, ',')), std::nullopt);
    // A '\0' separator makes the whole text the only element. Any element is cut to 1024
    // characters, as the last check shows.
    EXPECT_EQ(text(C00_GetElementStr("a,b", 0, '\0')), "a,b");
    EXPECT_EQ(text(C00_GetElementStr("a,b", 1, '\0')), std::nullopt);
    EXPECT_EQ(text(C00_GetElementStr(nullptr, 0, ',')), std::nullopt);
    std::string longList = "x," + std::string(2000, 'y');
    EXPECT_EQ(text(C00_GetElementStr(longList.c_str(), 1, ',')), std::string(1024, 'y'));
}

TEST(SearchCharInList, EmptyFoundOrNot)
{
    // The result is 0 when the character is found, 2 when it is not, and 1 when the list is empty.
    // The third argument limits how much of the list is searched: with 2, 'c' in "abc" is outside;
    // with 0, the list counts as empty. A null list also counts as empty.
    EXPECT_EQ(C00_SearchCharInList('b', "abc", -1), 0);
    EXPECT_EQ(C00_SearchCharInList('x', "abc", -1), 2);
    EXPECT_EQ(C00_SearchCharInList('c', "abc", 2), 2);
    EXPECT_EQ(C00_SearchCharInList('\0', "abc", -1), 2);
    EXPECT_EQ(C00_SearchCharInList('a', "", -1), 1);
    EXPECT_EQ(C00_SearchCharInList('a', "abc", 0), 1);
    EXPECT_EQ(C00_SearchCharInList('a', nullptr, 5), 1);
}

TEST(DecodeCharListScript, ExpandsItemsAndRanges)
{
    struct Case {
        const char *script;
        int32_t max;
        std::string expected;
    } cases[] = {
        {"a-e,0-2,_", -1, "abcde012_"},
        {"e-a", -1, "abcde"},
        {"a-z", 3, "abc"},
        {"xyz,-,a-", -1, "xyz-a-"},
        {",,a", -1, "a"},
        {"\xE1-\xE3", -1, "\xE1\xE2\xE3"},
        {"", -1, ""},
        {nullptr, -1, ""},
    };
    for (const Case &c : cases) {
        char out[64] = "####";
        // Items are separated by commas and empty items are skipped. A range may run in either
        // direction. A lone "-" or a trailing "a-" is taken literally. Bytes above 127 are treated
        // as unsigned, and max caps the output.
        EXPECT_EQ(C00_DecodeCharListScript(c.script, out, c.max), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(std::string(out), c.expected) << (c.script ? c.script : "(null)");
    }
    char all[300];
    // The range 0x01 to 0xFF yields all 255 non-zero bytes.
    EXPECT_EQ(C00_DecodeCharListScript("\x01-\xFF", all, 299), 255);
    EXPECT_EQ(C00_DecodeCharListScript("a", nullptr, 5), 0);
}

TEST(StringWrap, BreaksAtTheLastBlank)
{
    struct Case {
        const char *text;
        int32_t width;
        int32_t max;
        std::string expected;
        int32_t lines;
    } cases[] = {
        {"aaa bbb ccc", 7, -1, "aaa bbb|ccc", 2},
        {"aaa bbb ccc", 3, -1, "aaa|bbb|ccc", 3},
        {"aaaaaaaaaa", 4, -1, "aaaa|aaaa|aa", 3},
        {"ab cd", 3, -1, "ab|cd", 2},
        {"ab cd", 0, -1, "ab cd", 1},
        {"aaa bbb ccc", 7, 9, "aaa bbb|c", 2},
        {"", 5, -1, "", 0},
    };
    for (const Case &c : cases) {
        char out[64] = "####";
        // The return value is the number of lines. Breaks go at the last blank within the width,
        // and words longer than the width are split at the width. Width 0 does not wrap at all.
        // max caps the whole output including separators, so "aaa bbb|c" is 9 units. Empty text
        // gives 0 lines.
        EXPECT_EQ(C00_StringWrap(out, c.text, c.max, c.width, "|"), c.lines) << c.text;
        EXPECT_EQ(std::string(out), c.expected) << c.text;
    }
    char out[16];
    // A null separator defaults to "\r\n".
    EXPECT_EQ(C00_StringWrap(out, "ab cd", -1, 2, nullptr), 2);
    EXPECT_STREQ(out, "ab\r\ncd");
}

TEST(StrSMezerami, FramesShortTexts)
{
    // Mode 1 adds only the left character, mode 2 only the right, and mode 3 both.
    EXPECT_STREQ(C00_StrSMezerami("ab", 1, '[', ']'), "[ab");
    EXPECT_STREQ(C00_StrSMezerami("ab", 2, '[', ']'), "ab]");
    EXPECT_STREQ(C00_StrSMezerami("ab", 3, '[', ']'), "[ab]");
    const char *same = "ab";
    // Mode 4 returns the caller's own pointer unchanged.
    EXPECT_EQ(C00_StrSMezerami(same, 4, '[', ']'), same);
    std::string edge(99, 'x'), tooLong(100, 'x');
    EXPECT_EQ(std::string(C00_StrSMezerami(edge.c_str(), 3, '<', '>')), "<" + edge + ">");
    // A 99-character text is still framed, but a 100-character text is returned unframed as the
    // same pointer.
    EXPECT_EQ(C00_StrSMezerami(tooLong.c_str(), 3, '<', '>'), tooLong.c_str());
}

TEST(HexStrToInt, ReadsDigitsInEitherCase)
{
    EXPECT_EQ(C00_HexStrToInt("1F", -1), 31);
    EXPECT_EQ(C00_HexStrToInt("ff", -1), 255);
    EXPECT_EQ(C00_HexStrToInt("FFFFFFFF", -1), -1);
    EXPECT_EQ(C00_HexStrToInt("100000001", -1), 1);  // wraps at 32 bits
    EXPECT_EQ(C00_HexStrToInt("1G", -1), 16);        // another character counts as 0
    // The second argument limits how many digits are read. A limit of 0 or a null text gives 0.
    EXPECT_EQ(C00_HexStrToInt("123", 2), 0x12);
    EXPECT_EQ(C00_HexStrToInt("123", 0), 0);
    EXPECT_EQ(C00_HexStrToInt(nullptr, 5), 0);
}

TEST(GetIniKey, BuildsKeyNames)
{
    // The K part is padded to three digits and the A part follows it; -1 omits a part. 123456
    // shows as 23456, only its last five digits. Both parts -1 with an empty prefix yields the
    // error text. A long prefix is cut to 260 characters.
    EXPECT_STREQ(C00_GetIniKey("Key", 1, 2), "Key_K001_A002");
    EXPECT_STREQ(C00_GetIniKey("Key", -1, 5), "Key_A005");
    EXPECT_STREQ(C00_GetIniKey("Key", 123456, -1), "Key_K23456");
    EXPECT_STREQ(C00_GetIniKey(nullptr, 3, -1), "_K003");
    EXPECT_STREQ(C00_GetIniKey("", -1, -1), "GetIniKey_ERROR");
    std::string longPrefix(400, 'p');
    EXPECT_EQ(std::string(C00_GetIniKey(longPrefix.c_str(), 1, 1)), std::string(260, 'p'));
}

TEST(IntBits, SetAndRead)
{
    int32_t word = 0;
    // Setting bit 31 of 0 gives INT32_MIN. Bit numbers 32 and -1 leave the word unchanged and read
    // back as 0. A null word returns 0.
    EXPECT_EQ(C00_SetIntBit(&word, 31, 1), INT32_MIN);
    EXPECT_EQ(C00_GetIntBit(word, 31), 1);
    EXPECT_EQ(C00_SetIntBit(&word, 0, 1), INT32_MIN + 1);
    EXPECT_EQ(C00_SetIntBit(&word, 31, 0), 1);
    EXPECT_EQ(C00_SetIntBit(&word, 32, 1), 1);
    EXPECT_EQ(C00_SetIntBit(&word, -1, 1), 1);
    EXPECT_EQ(C00_GetIntBit(-1, 32), 0);
    EXPECT_EQ(C00_GetIntBit(-1, -1), 0);
    EXPECT_EQ(C00_SetIntBit(nullptr, 3, 1), 0);
}

TEST(CrLf, BothForms)
{
    EXPECT_STREQ(C00_GetCrLf(), "\r\n");
    EXPECT_EQ(std::u16string(C00_GetCrLfW()), u"\r\n");
}

}  // namespace
