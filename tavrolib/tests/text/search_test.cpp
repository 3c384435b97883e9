// Searching with the library-wide cursor, and wildcard comparison.
#include "tavrolib/c00_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Short names for the two search flags, which the tables use in their rows.
constexpr int32_t kNoCase = C00_SEARCH_NOCASE;
constexpr int32_t kAnyChar = C00_SEARCH_ANYCHAR;

// Puts the cursor back to the beginning.
void resetCursor()
{
    // The result is ignored, because only the effect on the library-wide cursor matters. Tests
    // that pass restart 0 depend on this call first.
    C00_SearchStrInStr("", "", -1, '\0', 0, 0, nullptr, nullptr);
}

// Turns a found pointer into an offset within the text, or -1 for null, so that tables can hold
// plain numbers.
int32_t indexOf(const char *found, const char *text)
{
    return found ? static_cast<int32_t>(found - text) : -1;
}

// The sixth argument is 1 in every row, so each search restarts at the beginning whatever the
// cursor holds. On success *nth holds the number of occurrences counted and *pos the offset of the
// match. On failure *pos shows where the last partial match began: "a?c" without kAnyChar matches
// only "a" at offset 2 of "xxabc".
TEST(SearchStrInStr, FindsTheWantedOccurrence)
{
    struct Case {
        const char *pattern;
        const char *text;
        int32_t max;
        int32_t flags;
        int32_t nth;
        int32_t at;       // -1: not found
        int32_t nthOut;
        int32_t posOut;
    } cases[] = {
        {"aab", "aaab", -1, 0, 1, 1, 1, 1},  // a failed partial match hides nothing
        {"AB", "xab", -1, kNoCase, 1, 1, 1, 1},
        {"AB", "xab", -1, 0, 1, -1, 0, 0},
        {"\xC8" "ep", "x\xE8" "ep", -1, kNoCase, 1, 1, 1, 1},  // Č and č
        {"a?c", "xxabc", -1, kAnyChar, 1, 2, 1, 2},
        {"a?c", "xxabc", -1, 0, 1, -1, 0, 2},  // partial match "a" at 2
        {"aa", "aaaa", -1, 0, 2, 2, 2, 2},     // counted occurrences do not overlap
        {"aa", "aaaa", -1, 0, 3, -1, 2, 0},
        {"x", "x", -1, 0, 0, 0, 1, 0},          // below 1 means the first
        {"cd", "abcdef", 3, 0, 1, -1, 0, 2},    // searched up to max only
        {"cd", "abcdef", 4, 0, 1, 2, 1, 2},
        {"abc", "xabxab", -1, 0, 1, -1, 0, 4},  // the last partial match
        {"abc", "xyz", -1, 0, 1, -1, 0, 0},
    };
    for (const Case &c : cases) {
        // The -99 seed shows that the call writes *pos in every row.
        int32_t nth = c.nth, pos = -99;
        const char *found = C00_SearchStrInStr(c.pattern, c.text, c.max, '\0', c.flags, 1, &nth, &pos);
        EXPECT_EQ(indexOf(found, c.text), c.at) << c.pattern << " in " << c.text;
        EXPECT_EQ(nth, c.nthOut) << c.pattern << " in " << c.text;
        EXPECT_EQ(pos, c.posOut) << c.pattern << " in " << c.text;
    }
}

// With restart 0 each call goes on past the previous match: "x" in "x1x2" is found at 0, then at
// 2, then not at all. Restart 1 finds offset 0 again.
TEST(SearchStrInStr, CursorGoesOnUnlessRestarted)
{
    const char *text = "x1x2";
    resetCursor();
    EXPECT_EQ(indexOf(C00_SearchStrInStr("x", text, -1, '\0', 0, 0, nullptr, nullptr), text), 0);
    EXPECT_EQ(indexOf(C00_SearchStrInStr("x", text, -1, '\0', 0, 0, nullptr, nullptr), text), 2);
    EXPECT_EQ(C00_SearchStrInStr("x", text, -1, '\0', 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(indexOf(C00_SearchStrInStr("x", text, -1, '\0', 0, 1, nullptr, nullptr), text), 0);
    // An empty pattern or a null text resets the cursor too.
    EXPECT_EQ(C00_SearchStrInStr(nullptr, text, -1, '\0', 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(indexOf(C00_SearchStrInStr("x", text, -1, '\0', 0, 0, nullptr, nullptr), text), 0);
    EXPECT_EQ(C00_SearchStrInStr("x", nullptr, -1, '\0', 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(indexOf(C00_SearchStrInStr("x", text, -1, '\0', 0, 0, nullptr, nullptr), text), 0);
    // A cursor beyond a shorter text finds nothing there.
    EXPECT_EQ(C00_SearchStrInStr("x", "x", -1, '\0', 0, 0, nullptr, nullptr), nullptr);
}

// With a stop character the result is a terminated text holding what follows the match, up to the
// stop. It is not a pointer into the source, because "value" comes back without ";rest". The
// search covers only the text before the first stop, and the copied value is at most 310
// characters long.
TEST(SearchStrInStr, WithStopGivesWhatFollowsTheMatch)
{
    auto after = [](const char *pattern, const char *text, char stop) {
        const char *found = C00_SearchStrInStr(pattern, text, -1, stop, kNoCase, 1, nullptr, nullptr);
        return found ? std::string(found) : std::string("(null)");
    };
    EXPECT_EQ(after("name=", "NAME=value;rest", ';'), "value");
    EXPECT_EQ(after("name=", "name=value", ';'), "value");
    EXPECT_EQ(after("name=", "x;name=value", ';'), "(null)");  // only up to the first stop
    std::string longValue = "k=" + std::string(400, 'v');
    EXPECT_EQ(after("k=", longValue.c_str(), ';'), std::string(310, 'v'));
}

// The result is the index of the nth '.', and nth 0 counts as 1. A forward search starts at start:
// from index 2 the first dot is at 3. Backwards, start -1 or a start past the end begins at the
// last character, and from start 2 the first dot is at 1. A max of 3 hides the dot at index 3.
TEST(SearchCharInStr, CountsForwardsAndBackwards)
{
    struct Case {
        const char *text;
        int32_t max, nth, start;
        bool backwards;
        int32_t expected;
    } cases[] = {
        {"a.b.c", -1, 1, 0, false, 1},
        {"a.b.c", -1, 2, 0, false, 3},
        {"a.b.c", -1, 3, 0, false, -1},
        {"a.b.c", -1, 1, 2, false, 3},
        {"a.b.c", 3, 2, 0, false, -1},
        {"a.b.c", -1, 1, -1, true, 3},
        {"a.b.c", -1, 2, -1, true, 1},
        {"a.b.c", -1, 1, 2, true, 1},
        {"a.b.c", -1, 1, 99, true, 3},
        {"a.b.c", -1, 0, 0, false, 1},
        {"", -1, 1, 0, false, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C00_SearchCharInStr('.', c.text, c.max, c.nth, c.start, c.backwards), c.expected)
            << c.text << " nth " << c.nth << " start " << c.start;
    EXPECT_EQ(C00_SearchCharInStr('.', nullptr, -1, 1, 0, 0), -1);
}

// A leading '*' anchors the pattern to the end of the text, so "a.txt.txt" matches at 5, not at 1.
// A trailing '*' anchors it to the start, '*' at both ends lets it float, and no '*' needs the
// whole text to match. A '*' in the middle is literal. The result points at the fixed part of the
// match. A pattern longer than the text, or an empty pattern, never matches.
TEST(WildCardCompare, Modes)
{
    struct Case {
        const char *pattern;
        const char *text;
        int32_t flags;
        int32_t at;  // -1: no match
    } cases[] = {
        {"*.txt", "a.txt", 0, 1},
        {"*.txt", "a.txt1", 0, -1},
        {"*.txt", "a.txt.txt", 0, 5},  // the end decides, not the first occurrence
        {"*.TXT", "a.txt", kNoCase, 1},
        {"a*", "abc", 0, 0},
        {"a*", "bac", 0, -1},
        {"*b*", "abc", 0, 1},
        {"*B*", "abc", 0, -1},
        {"abc", "abc", 0, 0},
        {"abc", "abcd", 0, -1},
        {"abc", "xabc", 0, -1},
        {"a?c", "abc", kAnyChar, 0},
        {"a?c", "abc", 0, -1},
        {"a*c", "a*c", 0, 0},  // '*' inside is an ordinary character
        {"a*c", "abc", 0, -1},
        {"*", "abc", 0, 0},
        {"*", "", 0, 0},
        {"**", "abc", 0, 0},
        {"*x", "", 0, -1},
        {"*abcd", "bcd", 0, -1},
        {"", "abc", 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(indexOf(C00_WildCardCompare(c.pattern, c.text, c.flags, 1, nullptr, nullptr), c.text), c.at)
            << c.pattern << " / " << c.text;
    EXPECT_EQ(C00_WildCardCompare(nullptr, "abc", 0, 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(C00_WildCardCompare("*", nullptr, 0, 1, nullptr, nullptr), nullptr);
}

// A floating pattern uses the shared cursor. Restart 1 finds "x" at 0, restart 0 goes on to 2 and
// writes 2 to *pos, and the next call finds nothing. With nth 2 and restart 1, the call goes
// straight to the second occurrence.
TEST(WildCardCompare, FloatingPatternFollowsTheCursor)
{
    const char *text = "x1x2";
    int32_t pos = -1;
    EXPECT_EQ(indexOf(C00_WildCardCompare("*x*", text, 0, 1, nullptr, &pos), text), 0);
    EXPECT_EQ(indexOf(C00_WildCardCompare("*x*", text, 0, 0, nullptr, &pos), text), 2);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(C00_WildCardCompare("*x*", text, 0, 0, nullptr, nullptr), nullptr);
    int32_t nth = 2;
    EXPECT_EQ(indexOf(C00_WildCardCompare("*x*", text, 0, 1, &nth, nullptr), text), 2);
    nth = 2;  // an anchored pattern has one place only
    // An anchored pattern counts only one place, so asking for the second one fails and the call
    // writes 1 back to nth.
    EXPECT_EQ(C00_WildCardCompare("x*", text, 0, 1, &nth, nullptr), nullptr);
    EXPECT_EQ(nth, 1);
}

// The middle of the pattern is cut to 308 characters, so the 'b' is dropped and the remaining run
// of 'a' matches at the start of the text.
TEST(WildCardCompare, LongMiddleIsCutTo308)
{
    std::string text(400, 'a');
    std::string pattern = "*" + std::string(308, 'a') + "b*";  // the 'b' lies beyond 308
    EXPECT_EQ(C00_WildCardCompare(pattern.c_str(), text.c_str(), 0, 1, nullptr, nullptr), text.c_str());
}

}  // namespace
