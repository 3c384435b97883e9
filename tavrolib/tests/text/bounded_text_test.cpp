// Bounded copies and appends, 8-bit and wide alike.
#include "tavrolib/c00_text.h"

#include "text/text_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using tavro::test::as;
using tavro::test::canvas;

// One function per operation, over both character types.
int32_t copyMax(char *d, const char *s, int32_t max) { return C00_StrCopyMax(d, s, max); }
// The overloads let each typed test call one name for both the 8-bit and the wide entry point.
int32_t copyMax(char16_t *d, const char16_t *s, int32_t max) { return C00_WStrCopyMax(d, s, max); }
int32_t addString(char *d, const char *s, int32_t max, bool clear) { return C00_AddString(d, s, max, clear); }
int32_t addString(char16_t *d, const char16_t *s, int32_t max, bool clear) { return C00_WAddString(d, s, max, clear); }
int32_t addChars(char *d, char c, int32_t n, int32_t max, bool start) { return C00_AddChars(d, c, n, max, start); }
int32_t addChars(char16_t *d, char16_t c, int32_t n, int32_t max, bool start) { return C00_WAddChars(d, c, n, max, start); }
int32_t toN(char *t, char fill, int32_t n, const char *tail) { return C00_SetStringToNChars(t, fill, n, tail); }
int32_t toN(char16_t *t, char16_t fill, int32_t n, const char16_t *tail) { return C00_WSetStringToNChars(t, fill, n, tail); }

// The typed suite runs every case below once with char and once with char16_t.
template <class C>
class BoundedText : public ::testing::Test {};
using CharTypes = ::testing::Types<char, char16_t>;
TYPED_TEST_SUITE(BoundedText, CharTypes);

// Copies write the terminator at the exact maximum and, when the source
// ended first, zero the unit after it; nothing beyond.
TYPED_TEST(BoundedText, CopyMax)
{
    using C = TypeParam;
    struct Case {
        const char *src;
        int32_t max;
        int32_t result;
        std::string written;  // the whole canvas afterwards, '0' for a zero unit
    } cases[] = {
        {"abcdef", 3, 3, "abc0####"},
        {"ab", 3, 2, "ab00####"},
        {"abc", 3, 3, "abc0####"},
        {"abc", 0, 0, "0#######"},
        {"", 2, 0, "00######"},
        {nullptr, 2, 0, "00######"},
        {"abcdef", -1, 6, "abcdef0#"},  // unlimited: no second zero past the source
    };
    for (const Case &c : cases) {
        // As the expected strings show, the canvas starts as eight '#' units, so any unit the call
        // did not write stays '#'.
        auto buf = canvas<C>(8);
        std::basic_string<C> src = as<C>(c.src ? c.src : "");
        EXPECT_EQ(copyMax(buf.data(), c.src ? src.c_str() : nullptr, c.max), c.result) << c.src;
        for (auto &u : buf)
            if (u == C())
                u = C('0');
        EXPECT_EQ(buf, as<C>(c.written)) << (c.src ? c.src : "(null)") << " max " << c.max;
    }
    // A null destination writes nothing and returns 0.
    EXPECT_EQ(copyMax(static_cast<C *>(nullptr), as<C>("a").c_str(), 3), 0);
}

TYPED_TEST(BoundedText, AddString)
{
    using C = TypeParam;
    struct Case {
        const char *dst;
        const char *src;
        int32_t max;
        bool clear;
        std::string expected;
    } cases[] = {
        {"abc", "def", 10, false, "abcdef"},
        {"abc", "def", 5, false, "abcde"},
        {"abc", "def", 3, false, "abc"},
        {"abcdefgh", "x", 4, false, "abcd"},  // the terminator at max comes first
        {"abc", "def", 10, true, "def"},
        {"abc", nullptr, 10, false, "abc"},
        {"abc", "def", -1, false, "abcdef"},
    };
    for (const Case &c : cases) {
        auto buf = canvas<C>(16);
        std::basic_string<C> dst = as<C>(c.dst), src = as<C>(c.src ? c.src : "");
        // The starting text is copied with its terminator, because the call appends after the
        // existing text.
        std::copy(dst.c_str(), dst.c_str() + dst.size() + 1, buf.begin());
        // max limits the whole result, not just the appended part. A destination already longer
        // than max is cut to max: "abcdefgh" with max 4 becomes "abcd". clear empties the
        // destination first, and the return value is the final length.
        int32_t n = addString(buf.data(), c.src ? src.c_str() : nullptr, c.max, c.clear);
        EXPECT_EQ(std::basic_string<C>(buf.c_str()), as<C>(c.expected)) << c.dst << " + " << (c.src ? c.src : "(null)");
        EXPECT_EQ(n, static_cast<int32_t>(c.expected.size()));
    }
}

TYPED_TEST(BoundedText, AddChars)
{
    using C = TypeParam;
    struct Case {
        int32_t count;
        int32_t max;
        bool atStart;
        std::string expected;
    } cases[] = {
        {2, 10, false, "ab--"},
        {5, 4, false, "ab--"},
        {3, 10, true, "---"},
        {0, 10, false, "ab"},
        {-7, 10, false, "ab"},
        {0x7FFFFFFF, 6, false, "ab----"},
    };
    for (const Case &c : cases) {
        auto buf = canvas<C>(16);
        buf[0] = C('a'), buf[1] = C('b'), buf[2] = C();
        // The count is capped so the total never exceeds max: "ab" plus 5 dashes with max 4 keeps
        // only 2. Zero or negative counts add nothing. A huge count with max 6 adds 4 without
        // overflowing. atStart writes from the first unit, replacing the old text.
        EXPECT_EQ(addChars(buf.data(), C('-'), c.count, c.max, c.atStart), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(std::basic_string<C>(buf.c_str()), as<C>(c.expected)) << c.count;
    }
}

TYPED_TEST(BoundedText, SetStringToNChars)
{
    using C = TypeParam;
    struct Case {
        const char *text;
        int32_t n;
        const char *tail;
        std::string expected;
    } cases[] = {
        {"abc", 5, "", "abc.."},
        {"Hello World", 8, "...", "Hello..."},
        {"Hello World", 8, "", "Hello Wo"},
        {"abc", 3, ">", "ab>"},
        {"abcdef", 2, "xyz", "xy"},
        {"abc", 0, "", ""},
        {"abc", -1, "...", "abc"},
    };
    for (const Case &c : cases) {
        auto buf = canvas<C>(16);
        std::basic_string<C> text = as<C>(c.text), tail = as<C>(c.tail);
        std::copy(text.c_str(), text.c_str() + text.size() + 1, buf.begin());
        // Short texts are padded with the fill character up to n. Long texts are cut to n with the
        // tail taking the last places: "Hello World" at 8 with "..." keeps 5 characters. A tail
        // longer than n is itself cut. n = -1 leaves the text unchanged.
        EXPECT_EQ(toN(buf.data(), C('.'), c.n, tail.c_str()), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(std::basic_string<C>(buf.c_str()), as<C>(c.expected)) << c.text << " to " << c.n;
    }
}

TEST(BoundedText, Lengths)
{
    EXPECT_EQ(C00_StrLen(nullptr), 0);
    EXPECT_EQ(C00_StrLen("abc"), 3);
    EXPECT_EQ(C00_WStrLen(nullptr), 0);
    EXPECT_EQ(C00_WStrLen(u"abc"), 3);
    std::u16string wide(20000, u'x');
    // The wide length stops counting at 16384 units, even for a 20000-unit string.
    EXPECT_EQ(C00_WStrLen(wide.c_str()), 16384);
}

TEST(BoundedText, CopyReplacingOneCharacter)
{
    char out[16];
    // Max2 replaces every match. The single-call form with '\0' as the replacement cuts the text
    // at the first match, and max 3 keeps only "a/b".
    EXPECT_EQ(C00_StrCopyReplaceCharMax2(out, "a.b.c", '.', '_', 10), 5);
    EXPECT_STREQ(out, "a_b_c");
    EXPECT_EQ(C00_StrCopyReplaceCharMax(out, "a.b.c", '.', '\0', 10), 1);  // 0 cuts
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(C00_StrCopyReplaceCharMax(out, "a.b.c", '.', '/', 3), 3);
    EXPECT_STREQ(out, "a/b");
    std::strcpy(out, "x y z");
    // With a null source the destination is rewritten in place.
    EXPECT_EQ(C00_StrCopyReplaceCharMax2(out, nullptr, ' ', '+', -1), 5);  // in place
    EXPECT_STREQ(out, "x+y+z");
    EXPECT_EQ(C00_StrCopyReplaceCharMax2(nullptr, "abc", 'a', 'b', 3), 0);
}

TEST(BoundedText, CopyThroughCodeTables)
{
    uint8_t primary[128], secondary[128];
    for (int i = 0; i < 128; ++i) {
        primary[i] = static_cast<uint8_t>(128 + i);
        secondary[i] = static_cast<uint8_t>('?');
    }
    primary[0x9A - 128] = 's';  // š -> s; everything else stays above 127
    char out[16];
    // Bytes from 128 up are looked up at index byte - 128. If the primary table gives a value
    // above 127, the secondary table replaces it, so 0xE8 stays 0xE8 and then becomes '?'. Without
    // tables the bytes copy unchanged.
    EXPECT_EQ(C00_StrCopyMaxCpConv(out, "\x9A" "a\xE8", 10, primary, secondary), 3);
    EXPECT_STREQ(out, "sa?");
    EXPECT_EQ(C00_StrCopyMaxCpConv(out, "\x9A" "a\xE8", 10, primary, nullptr), 3);
    EXPECT_STREQ(out, "sa\xE8");
    EXPECT_EQ(C00_StrCopyMaxCpConv(out, "\x9A" "a\xE8", 2, nullptr, nullptr), 2);
    EXPECT_STREQ(out, "\x9A" "a");
}

TEST(BoundedText, MemCopy)
{
    char buf[] = "abcdef";
    // Overlapping ranges copy as if through a temporary buffer, so "abcd" lands intact one place
    // later.
    C00_MemCopy(buf + 1, buf, 4);  // overlapping
    EXPECT_STREQ(buf, "aabcdf");
    // A negative count or a null destination leaves memory untouched.
    C00_MemCopy(buf, "xyz", -3);
    C00_MemCopy(nullptr, "xyz", 3);
    EXPECT_STREQ(buf, "aabcdf");
}

}  // namespace
