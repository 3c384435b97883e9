// Replacing texts and characters; file names and path separators.
#include "tavrolib/c00_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row runs C00_ReplaceStrInStr once. A negative result is minus the number of characters that
// did not fit. Replacing both 'a' in "aa" by "xyz" needs 6 characters, so max 5 keeps "xyzxy" and
// returns 1-6... that is, 5-6 = -1, and max 2 keeps "xy" and returns 2-6 = -4. A max of -1 sets no
// limit, and a stop of 0 means the whole text is processed.
TEST(ReplaceStrInStr, ReplacesEveryOccurrence)
{
    struct Case {
        const char *what;
        const char *by;
        const char *text;
        int32_t max;
        char stop;
        int32_t flags;
        std::string expected;
        int32_t result;
    } cases[] = {
        {"ab", "X", "abcabc", -1, 0, 0, "XcXc", 1},
        {"AB", "X", "abcAbc", -1, 0, C00_SEARCH_NOCASE, "XcXc", 1},
        {"a?", "X", "abcadc", -1, 0, C00_SEARCH_ANYCHAR, "XcXc", 1},
        {"aa", "b", "aaa", -1, 0, 0, "ba", 1},
        {"b", nullptr, "abcb", -1, 0, 0, "ac", 1},
        {"a", "xyz", "aa", 6, 0, 0, "xyzxyz", 1},  // exactly full
        {"a", "xyz", "aa", 5, 0, 0, "xyzxy", -1},
        {"a", "xyz", "aa", 2, 0, 0, "xy", -4},
        {"a", "X", "aa;aa", -1, ';', 0, "XX;aa", 1},  // nothing replaced from the stop on
        {"", "X", "abc", -1, 0, 0, "abc", 1},
        {"a", "X", nullptr, -1, 0, 0, "", 1},
    };
    for (const Case &c : cases) {
        // The "####" fill shows that the output is always rewritten and terminated. An empty
        // pattern copies the text unchanged, and a null text leaves an empty string.
        char out[32] = "####";
        EXPECT_EQ(C00_ReplaceStrInStr(c.what, c.by, out, c.text, c.max, c.stop, c.flags), c.result)
            << c.what << " in " << (c.text ? c.text : "(null)");
        EXPECT_EQ(std::string(out), c.expected) << c.what << " in " << (c.text ? c.text : "(null)");
    }
    // A null output buffer gives 0, with no replacement attempted.
    EXPECT_EQ(C00_ReplaceStrInStr("a", "b", nullptr, "abc", -1, 0, 0), 0);
}

// Source and output are the same buffer, and it grows from 4 to 8 characters. A max of 31 leaves
// room for the terminator in the 32-byte array.
TEST(ReplaceStrInStr, WorksInPlace)
{
    char text[32] = "abab";
    EXPECT_EQ(C00_ReplaceStrInStr("a", "xyz", text, text, 31, 0, 0), 1);
    EXPECT_STREQ(text, "xyzbxyzb");
}

TEST(ReplaceMulticharsInStr, ReplacesEachCharacter)
{
    char out[32];
    // Every character of the first set is replaced by the whole second text. An empty replacement
    // deletes the characters, and an empty set copies the text unchanged.
    EXPECT_EQ(C00_ReplaceMulticharsInStr(".,;", "_", out, "a.b,c;d", -1, 0, 0), 1);
    EXPECT_STREQ(out, "a_b_c_d");
    EXPECT_EQ(C00_ReplaceMulticharsInStr("ab", "", out, "abcab", -1, 0, 0), 1);
    EXPECT_STREQ(out, "c");
    EXPECT_EQ(C00_ReplaceMulticharsInStr("", "_", out, "a.b", -1, 0, 0), 1);
    EXPECT_STREQ(out, "a.b");
    // Three 'a' turned into "bb" need 6 characters, but max is 4, so the call gives "bbbb" and 4-6
    // = -2.
    EXPECT_EQ(C00_ReplaceMulticharsInStr("a", "bb", out, "aaa", 4, 0, 0), -2);
    EXPECT_STREQ(out, "bbbb");
}

// The text is 2001 characters and max is -1, and the 2100-unit output has room, so only the step
// limit can cut it. The result keeps 1500 characters and returns 1500-2001 = -501.
TEST(ReplaceMulticharsInStr, StepsHoldAtMost1500Characters)
{
    std::string text = std::string(2000, 'x') + ".";
    std::string out(2100, '#');
    EXPECT_EQ(C00_ReplaceMulticharsInStr(".,", "_", out.data(), text.c_str(), -1, 0, 0), -501);
    EXPECT_EQ(std::string(out.c_str()), std::string(1500, 'x'));
}

TEST(FileNameCorrection, Kinds)
{
    const char *name = "a<b|c>d?e*f\"g/h\\i:j.k.l'm";
    struct Case {
        int32_t kind;
        const char *name;
        std::string expected;
    } cases[] = {
        {0, name, "abcdefghijkl'm"},
        {1, name, "abcdefghijk.l'm"},
        {2, name, "abcdefg/h\\i:j.k.l'm"},
        {3, name, "abcdefg/h\\i:j.k.l'm"},
        {4, name, "abcd?e*f\"g/h\\i:j.k.l'm"},
        {9, name, name},
        {2, "\"a<b\"", "ab"},
        {3, "\"a<b\"", "\"ab\""},
        {3, "\"", ""},
        {1, "noext", "noext"},
        {0, nullptr, ""},
    };
    for (const Case &c : cases) {
        char out[64] = "####";
        // The return value is the length of the corrected name that was written.
        EXPECT_EQ(C00_FileNameCorrection(out, c.name, c.kind, 63), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(std::string(out), c.expected) << "kind " << c.kind << ": " << (c.name ? c.name : "(null)");
    }
}

TEST(FileNameCorrection, LimitsAndInPlace)
{
    char out[8];
    // A max of 3 cuts the result after 3 characters, once the colons are gone.
    EXPECT_EQ(C00_FileNameCorrection(out, "a:b:c:d:e", 0, 3), 3);
    EXPECT_STREQ(out, "abc");
    std::string longName(300, 'n');
    std::string wide(400, '#');
    // With max -1 the 300-character name is cut to 260 characters.
    EXPECT_EQ(C00_FileNameCorrection(wide.data(), longName.c_str(), 0, -1), 260);
    char name[] = "a?b*c.txt";
    // The call corrects the name in place. "a?b*c.txt" loses '?' and '*' and keeps its dot under
    // kind 1.
    EXPECT_EQ(C00_FileNameCorrection(name, name, 1, 20), 7);
    EXPECT_STREQ(name, "abc.txt");
    // A null output buffer gives 0.
    EXPECT_EQ(C00_FileNameCorrection(nullptr, "abc", 0, 3), 0);
}

// Both kinds of separator are turned into the one the flag selects. One separator is added at the
// end only when the result stays within max: "abc" needs 4 characters, so max 3 leaves it as it is
// and max 4 adds '/'. An empty path gets no separator.
TEST(PathSlashCorrection, TurnsSeparatorsAndEndsWithOne)
{
    struct Case {
        const char *path;
        int32_t max;
        bool backslash;
        std::string expected;
    } cases[] = {
        {"a/b\\c", 10, true, "a\\b\\c\\"},
        {"a/b\\c", 10, false, "a/b/c/"},
        {"a/", 10, false, "a/"},
        {"abc", 3, false, "abc"},  // no room below max
        {"abc", 4, false, "abc/"},
        {"", 10, false, ""},
    };
    for (const Case &c : cases) {
        // The buffer is zero-filled and at most 15 bytes are copied, so the path stays terminated
        // and still has room for an added separator.
        char path[16] = {};
        std::string(c.path).copy(path, 15);
        EXPECT_EQ(std::string(C00_PathSlashCorrection(path, c.max, c.backslash)), c.expected) << c.path;
    }
    // A null path gives a null result.
    EXPECT_EQ(C00_PathSlashCorrection(nullptr, 10, 1), nullptr);
}

}  // namespace
