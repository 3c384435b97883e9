// Tags inside texts: reading and writing texts, numbers and truth values.
#include "tavrolib/c00_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Wraps a possibly null result in an optional, so a test can tell "not found" from an empty value.
std::optional<std::string> text(const char *s)
{
    return s ? std::optional<std::string>(s) : std::nullopt;
}

// The first tag starts the text, "bb:" sits in the middle, "c:" has an empty value at the end, and
// untagged text lies between them.
const char kTags[] = "<a:1><bb:hello>text<c:>";

// Tag names match without regard to case. A value runs up to '>' or to the end of the text, and a
// tag needs a leading '<'. A name also matches a longer tag name that begins with it, and the
// first such tag wins: "a" finds "<am:1>" and returns "m:1".
TEST(GetTag, FindsTagsAnywhere)
{
    struct Case {
        const char *text;
        const char *name;
        std::optional<std::string> value;
    } cases[] = {
        {kTags, "a:", "1"},         // at the start
        {kTags, "bb:", "hello"},    // in the middle
        {kTags, "c:", ""},          // at the end
        {kTags, "BB:", "hello"},
        {kTags, "d:", std::nullopt},
        {"x<a:value", "a:", "value"},  // no '>': up to the end
        {"<<a:v>", "a:", "v"},
        {"a:1>", "a:", std::nullopt},
        {"<am:1><a:2>", "a", "m:1"},  // a name finds a longer one that begins with it
        {nullptr, "a:", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(C00_GetTagStr(0, c.text, c.name, 0)), c.value) << (c.text ? c.text : "(null)") << " " << c.name;
    std::string longValue = "<v:" + std::string(500, 'x') + ">";
    // A 500-character value comes back cut to 280 characters.
    EXPECT_EQ(text(C00_GetTagStr(0, longValue.c_str(), "v:", 0)), std::string(280, 'x'));
}

TEST(GetTag, SuffixIsPartOfTheValue)
{
    // The suffix must follow the name, and the returned value begins with the suffix itself. A
    // null suffix gives the first tag with that name.
    const char *info = "<RecDescription_1/E:first><RecDescription_1/C:druhy>";
    EXPECT_EQ(text(C00_GetTag(info, "RecDescription", "_1/C:", 0, 0)), "_1/C:druhy");
    EXPECT_EQ(text(C00_GetTag(info, "RecDescription", "_1/D:", 0, 0)), std::nullopt);
    EXPECT_EQ(text(C00_GetTag(info, "RecDescription", nullptr, 0, 0)), "_1/E:first");
}

// The element picks one comma-separated item. A missing tag or element returns false and stores
// the default, -1. A value too large for int32_t gives INT32_MAX. Text that is not a number gives
// 0 but still counts as found.
TEST(GetTagNumbers, ValuesAndElements)
{
    const char *t = "<n:42><neg:-12><l:5,7,9><big:99999999999><word:abc><f:2.5><fl: -0.5,2.25>";
    struct Case {
        const char *name;
        int32_t element;
        bool found;
        int32_t value;
    } cases[] = {
        {"n:", 0, true, 42},        {"neg:", 0, true, -12},  {"l:", 0, true, 5},
        {"l:", 1, true, 7},         {"l:", 2, true, 9},      {"l:", 3, false, -1},
        {"big:", 0, true, INT32_MAX}, {"word:", 0, true, 0}, {"none:", 0, false, -1},
    };
    for (const Case &c : cases) {
        // The seed 1234 never survives, so every call writes the value or the default.
        int32_t value = 1234;
        EXPECT_EQ(C00_GetTagInt(&value, -1, t, c.name, c.element), c.found) << c.name << c.element;
        EXPECT_EQ(value, c.value) << c.name << c.element;
    }
    float f = 0;
    EXPECT_EQ(C00_GetTagFloat(&f, 9.0f, t, "f:", 0), 1);
    EXPECT_EQ(f, 2.5f);
    // A leading space before the first float is skipped.
    EXPECT_EQ(C00_GetTagFloat(&f, 9.0f, t, "fl:", 0), 1);
    EXPECT_EQ(f, -0.5f);
    EXPECT_EQ(C00_GetTagFloat(&f, 9.0f, t, "fl:", 1), 1);
    EXPECT_EQ(f, 2.25f);
    EXPECT_EQ(C00_GetTagFloat(&f, 9.0f, t, "none:", 0), 0);
    EXPECT_EQ(f, 9.0f);
    // A null value pointer still reports whether the tag exists.
    EXPECT_EQ(C00_GetTagInt(nullptr, 0, t, "n:", 0), 1);
}

// In mode 0 any nonzero digit reads as 1, and in mode -1 a stored "0" also gives 1. A missing tag
// returns 0 and stores the default 5. So does mode 1 with "<b:1>".
TEST(GetTagBool, Modes)
{
    struct Case {
        const char *text;
        int32_t mode;
        TavroBool result;
        TavroBool value;
    } cases[] = {
        {"<b:1>", 0, 1, 1}, {"<b:0>", 0, 1, 0},  {"<b:7>", 0, 1, 1}, {"<b:0>", -1, 1, 1},
        {"<b:1>", 1, 0, 5}, {"<x:1>", 0, 0, 5},  {"<x:1>", -1, 0, 5},
    };
    for (const Case &c : cases) {
        TavroBool value = 0;
        EXPECT_EQ(C00_GetTagBool(&value, 5, c.text, "b:", c.mode), c.result) << c.text << " mode " << c.mode;
        EXPECT_EQ(value, c.value) << c.text << " mode " << c.mode;
    }
}

// Name matching here is case-sensitive, so "B:" changes nothing and returns 0. An empty value
// removes the tag when deleteIfEmpty is set and writes "<b:>" when it is not. A missing tag is
// appended at the end. Removing a tag that is not there reports no change.
TEST(SetTagStr, ReplacesRemovesAndAppends)
{
    struct Case {
        const char *before;
        const char *name;
        const char *value;
        bool deleteIfEmpty;
        TavroBool changed;
        const char *after;
    } cases[] = {
        {"<a:1><b:2><c:3>", "a:", "100", true, 1, "<a:100><b:2><c:3>"},
        {"<a:1><b:2><c:3>", "b:", "x", true, 1, "<a:1><b:x><c:3>"},
        {"<a:1><b:2><c:3>", "c:", "", true, 1, "<a:1><b:2>"},
        {"<a:1><b:2><c:3>", "b:", "", true, 1, "<a:1><c:3>"},
        {"<a:1><b:2><c:3>", "a:", "", true, 1, "<b:2><c:3>"},
        {"<a:1><b:2><c:3>", "B:", "2", true, 0, "<a:1><b:2><c:3>"},
        {"<a:1><b:2><c:3>", "b:", "", false, 1, "<a:1><b:><c:3>"},
        {"<a:1>", "d:", "4", true, 1, "<a:1><d:4>"},
        {"<a:1>", "d:", "", true, 0, "<a:1>"},
        {"<a:1>", "d:", "", false, 1, "<a:1><d:>"},
        {"x<a:1", "a:", "2", true, 1, "x<a:2>"},  // a missing '>' is put back
        {"", "a:", "v", true, 1, "<a:v>"},
    };
    for (const Case &c : cases) {
        // The zeroed buffer and the 63-byte copy keep the text terminated within max 63.
        char buf[64] = {};
        std::string(c.before).copy(buf, 63);
        EXPECT_EQ(C00_SetTagStr(buf, 63, c.name, c.value, c.deleteIfEmpty), c.changed) << c.before << " " << c.name;
        EXPECT_STREQ(buf, c.after) << c.before << " " << c.name;
    }
    EXPECT_EQ(C00_SetTagStr(nullptr, 10, "a:", "1", 1), 0);
}

TEST(SetTagStr, StaysWithinMax)
{
    char buf[16] = "<a:1>";
    // Max bounds the text without its terminator. Replacing a value may fill it exactly, but
    // "<a:1234>" is 8 characters, so the next call fails and leaves the buffer unchanged.
    EXPECT_EQ(C00_SetTagStr(buf, 7, "a:", "123", 1), 1);  // exactly 7
    EXPECT_STREQ(buf, "<a:123>");
    EXPECT_EQ(C00_SetTagStr(buf, 7, "a:", "1234", 1), 0);
    EXPECT_STREQ(buf, "<a:123>");
    EXPECT_EQ(C00_SetTagStr(buf, 7, "a:", "9", 1), 1);  // shrinking always fits
    EXPECT_STREQ(buf, "<a:9>");

    char empty[8] = "";
    // Appending "<a:1>" (5 characters) fails with max 5 and succeeds with max 6.
    EXPECT_EQ(C00_SetTagStr(empty, 5, "a:", "1", 1), 0);  // an appended tag stays below max
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(C00_SetTagStr(empty, 6, "a:", "1", 1), 1);
    EXPECT_STREQ(empty, "<a:1>");
    EXPECT_EQ(C00_SetTagStr(empty, 7, "b:", "long value", 1), 0);  // the value counts too
    EXPECT_STREQ(empty, "<a:1>");
}

TEST(SetTagTyped, WritesAndOmitsDefaults)
{
    char buf[64] = "";
    // The fifth argument is a default value. When the value equals it and the last argument is
    // nonzero, the tag is removed instead of written. A last argument of 0 writes "<n:0>".
    EXPECT_EQ(C00_SetTagInt(buf, 63, "n:", 5, 0, 1), 1);
    EXPECT_STREQ(buf, "<n:5>");
    EXPECT_EQ(C00_SetTagInt(buf, 63, "n:", -7, 0, 1), 1);
    EXPECT_STREQ(buf, "<n:-7>");
    EXPECT_EQ(C00_SetTagInt(buf, 63, "n:", 0, 0, 1), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(C00_SetTagInt(buf, 63, "n:", 0, 0, 0), 1);
    EXPECT_STREQ(buf, "<n:0>");

    buf[0] = '\0';
    // Floats are written with six decimals.
    EXPECT_EQ(C00_SetTagFloat(buf, 63, "f:", 2.5f, 0.0f, 1), 1);
    EXPECT_STREQ(buf, "<f:2.500000>");
    EXPECT_EQ(C00_SetTagFloat(buf, 63, "f:", 0.0f, 0.0f, 1), 1);
    EXPECT_STREQ(buf, "");

    EXPECT_EQ(C00_SetTagBool(buf, 63, "b:", 1, 0, 1), 1);
    EXPECT_STREQ(buf, "<b:1>");
    // With the last argument 0, a value equal to neither... that is, value 0 with default 1, the
    // tag is written as "<b:0>". Value 0 with default 0 and the last argument 1 removes it.
    EXPECT_EQ(C00_SetTagBool(buf, 63, "b:", 0, 1, 0), 1);
    EXPECT_STREQ(buf, "<b:0>");
    EXPECT_EQ(C00_SetTagBool(buf, 63, "b:", 0, 0, 1), 1);
    EXPECT_STREQ(buf, "");

    // The copy does not add a terminator, so the next line ends the text at the length of kTags.
    std::string(kTags).copy(buf, 63);
    buf[sizeof kTags - 1] = '\0';
    EXPECT_EQ(C00_DeleteTag(buf, 63, "bb:"), 1);
    EXPECT_STREQ(buf, "<a:1>text<c:>");
    // Deleting a tag that is no longer there returns 0.
    EXPECT_EQ(C00_DeleteTag(buf, 63, "bb:"), 0);
}

}  // namespace
