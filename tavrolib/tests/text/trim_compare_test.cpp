// Trimming idle characters, unquoting and comparing texts.
#include "tavrolib/c00_text.h"

#include "text/text_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tavro::test::as;

// These overloads let the typed tests call the 8-bit or the wide version by character type.
void trimChars(char *t, char c, bool squeeze) { C00_BezJalovychZnaku(t, c, squeeze); }
void trimChars(char16_t *t, char16_t c, bool squeeze) { C00_WBezJalovychZnaku(t, c, squeeze); }
void trimBlanks(char *t, bool squeeze) { C00_BezJalovychMezer(t, squeeze); }
void trimBlanks(char16_t *t, bool squeeze) { C00_WBezJalovychMezer(t, squeeze); }

template <class C>
class Trimming : public ::testing::Test {};
using CharTypes = ::testing::Types<char, char16_t>;
TYPED_TEST_SUITE(Trimming, CharTypes);

// Trailing runs of the given character, together with control characters below space, are removed.
// With squeeze, inner and leading runs shrink to one character: "--a-b\x01-\t" becomes "-a-b".
TYPED_TEST(Trimming, IdleCharacters)
{
    using C = TypeParam;
    struct Case {
        std::string text;
        bool squeeze;
        std::string expected;
    } cases[] = {
        {"a--b---", false, "a--b"},
        {"a--b---", true, "a-b"},
        {"--a-b\x01-\t", true, "-a-b"},
        {"ab", true, "ab"},
        {"---", false, ""},
        {"", true, ""},
    };
    for (const Case &c : cases) {
        std::basic_string<C> text = as<C>(c.text);
        trimChars(text.data(), C('-'), c.squeeze);
        EXPECT_EQ(std::basic_string<C>(text.c_str()), as<C>(c.expected)) << c.text;
    }
}

// Trailing spaces, tabs, line ends and control characters such as 0x1F are removed. Squeeze
// shrinks each run of blanks, including a leading one, to a single space.
TYPED_TEST(Trimming, Blanks)
{
    using C = TypeParam;
    struct Case {
        std::string text;
        bool squeeze;
        std::string expected;
    } cases[] = {
        {"ab  \t\r\n", false, "ab"},
        {"a   b  c  ", false, "a   b  c"},
        {"a   b  c  ", true, "a b c"},
        {"  a", true, " a"},
        {"a\x1F", false, "a"},
        {"   ", true, ""},
    };
    for (const Case &c : cases) {
        std::basic_string<C> text = as<C>(c.text);
        trimBlanks(text.data(), c.squeeze);
        EXPECT_EQ(std::basic_string<C>(text.c_str()), as<C>(c.expected)) << c.text;
    }
}

// Bytes above 127 are not treated as blanks, and a null text is accepted.
TEST(Trimming, BytesAbove127Stay)
{
    char text[] = "ab\xA0\x9A ";
    C00_BezJalovychMezer(text, 0);
    EXPECT_STREQ(text, "ab\xA0\x9A");
    C00_BezJalovychMezer(nullptr, 1);
    C00_BezJalovychZnaku(nullptr, 'x', 1);
}

// A leading quote and a trailing quote are removed independently of each other. A quote inside the
// text stays.
TEST(DeUvoz, RemovesOuterQuotes)
{
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"\"abc\"", "abc"}, {"\"abc", "abc"}, {"abc\"", "abc"}, {"\"", ""},
        {"\"\"", ""},       {"a\"b", "a\"b"}, {"", ""},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        C00_DeUvoz(text.data());
        EXPECT_STREQ(text.c_str(), c.expected) << c.text;
    }
    C00_DeUvoz(nullptr);
}

// Texts are equal when their first max characters match. With max -1, only the length of the
// shorter text is compared. "abc" and "ab" differ under max 3 because the lengths differ within
// it. An empty or null text equals anything. Without exact, case is ignored, including the
// accented pair in the row.
TEST(Compare, EqualUpToMax)
{
    struct Case {
        const char *a;
        const char *b;
        int32_t max;
        bool exact;
        bool equal;
    } cases[] = {
        {"abc", "abd", 2, true, true},
        {"abc", "abd", 3, true, false},
        {"abc", "ABC", 3, false, true},
        {"abc", "ABC", 3, true, false},
        {"\xE8\x9E", "\xC8\x8E", 2, false, true},  // čž and ČŽ
        {"abc", "ab", -1, true, true},              // as long as the shorter text
        {"abc", "ab", 3, true, false},
        {"ab", "ab", 10, true, true},
        {"", "abc", -1, true, true},
        {nullptr, "abc", 3, true, true},
        {"abc", nullptr, 3, true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C00_CompareStrMax(c.a, c.b, c.max, c.exact), c.equal)
            << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)") << " max " << c.max;
    // The wide comparison is case-sensitive: "abc" and "ABC" differ.
    EXPECT_EQ(C00_CompareWStrMax(u"abc", u"abd", 2), 1);
    EXPECT_EQ(C00_CompareWStrMax(u"abc", u"ABC", 3), 0);
    EXPECT_EQ(C00_CompareWStrMax(u"abc", u"ab", -1), 1);
    EXPECT_EQ(C00_CompareWStrMax(u"abc", u"ab", 3), 0);
    EXPECT_EQ(C00_CompareWStrMax(nullptr, u"x", 3), 1);
}

// The result is -1, 0 or 1. Exact mode orders lowercase after uppercase, a shorter prefix sorts
// first, and a null text compares as 0.
TEST(Compare, Ordering)
{
    struct Case {
        const char *a;
        const char *b;
        int32_t max;
        bool exact;
        int32_t order;
    } cases[] = {
        {"abc", "abd", -1, true, -1},
        {"b", "a", -1, true, 1},
        {"abc", "ABC", -1, false, 0},
        {"abc", "ABC", -1, true, 1},
        {"ab", "abc", -1, true, -1},
        {"abc", "abd", 2, true, 0},
        {"\xE8", "a", -1, true, 1},  // bytes compare unsigned
        {nullptr, "a", -1, true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C00_CompareStrValue(c.a, c.b, c.max, c.exact), c.order) << (c.a ? c.a : "(null)") << " / " << c.b;
}

TEST(Compare, JeMeziTakesBoundsInEitherOrder)
{
    // Bounds may come in either order, and both are inclusive. The full int32_t range works
    // without overflow.
    EXPECT_EQ(C00_JeMezi(5, 1, 10), 1);
    EXPECT_EQ(C00_JeMezi(5, 10, 1), 1);
    EXPECT_EQ(C00_JeMezi(1, 1, 1), 1);
    EXPECT_EQ(C00_JeMezi(0, 1, 10), 0);
    EXPECT_EQ(C00_JeMezi(11, 10, 1), 0);
    EXPECT_EQ(C00_JeMezi(INT32_MIN, INT32_MIN, INT32_MAX), 1);
}

}  // namespace
