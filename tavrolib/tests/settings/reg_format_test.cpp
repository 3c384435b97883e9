/*
 * Checks the registry export format. parseRegFile() turns file bytes into a RegFile: whether the
 * header was known, how many lines were bad, and one block per key line. A block has a key path, a
 * remove flag and named values, where a value with no data means "delete". writeRegFile() writes a
 * Key tree under a root name, and reading it back must give the same values. Text values are kept
 * as UTF-16LE bytes.
 */
#include "core/registry/format.h"
#include "settings/reg_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tavro::registry;
using tavro::test::utf16le;

// The header of version 5.00 also counts in 8-bit text.
std::string ascii5(const std::string &body)
{
    return "Windows Registry Editor Version 5.00\r\n\r\n" + body;
}

// Builds a text value the way the parser stores it: UTF-16LE with a terminating NUL.
Value text(std::u16string_view s, uint32_t type = kText)
{
    std::u16string t(s);
    t.push_back(u'\0');
    return Value{type, utf16le(t)};
}

TEST(RegFormat, BothFixturesReadTheSame)
{
    // The 8-bit file in Windows-1250 and the UTF-16 file with continued lines must give the same
    // values. A dword is kept as four little-endian bytes, so 0000abcd becomes CD AB 00 00.
    for (const std::string &bytes : {tavro::test::regedit4File(), tavro::test::regedit5File()}) {
        RegFile file = parseRegFile(bytes);
        ASSERT_TRUE(file.recognised);
        EXPECT_EQ(file.badLines, 0u);
        ASSERT_EQ(file.blocks.size(), 1u);
        const RegBlock &block = file.blocks[0];
        EXPECT_EQ(block.path, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\" + tavro::test::kCzechWide);
        ASSERT_EQ(block.values.size(), 6u);
        EXPECT_EQ(block.values[0].first, u"");
        EXPECT_EQ(*block.values[0].second, text(tavro::test::kCzechWide));
        EXPECT_EQ(*block.values[1].second, text(u"C:\\Program Files\\\"TAVRO\""));
        EXPECT_EQ(*block.values[2].second, text(u"%TEMP%\\" + tavro::test::kCzechWide, kExpandText));
        EXPECT_EQ(*block.values[3].second, (Value{kMultiText, utf16le(std::u16string(u"jedna\0\u010Dtvrt\0\0", 13))}));
        EXPECT_EQ(*block.values[4].second, (Value{kNumber, std::string("\xCD\xAB\0\0", 4)}));
        EXPECT_EQ(*block.values[5].second, (Value{kBinary, "\x01\x02\x03"}));
    }
}

TEST(RegFormat, WrittenFileReadsBackEveryType)
{
    Key root;
    // createKey() also creates the keys in between, and ']' and non-ASCII letters must survive in
    // a key name.
    Key *key = createKey(root, u"SOFTWARE\\A]b\\\u010Cesk\u00FD");
    ASSERT_NE(key, nullptr);
    const NamedValue values[] = {
        {u"", text(u"default")},
        {u"quote\" and \\", text(u"C:\\\"x\"\\")},
        {u"lines", text(u"one\r\ntwo")},  // cannot stand in quotes: written as hex(1)
        {u"unterminated", Value{kText, utf16le(u"abc")}},
        {u"expand", text(u"%PATH%;x", kExpandText)},
        {u"binary", Value{kBinary, std::string(200, '\xA5')}},
        {u"empty binary", Value{kBinary, ""}},
        {u"number", Value{kNumber, std::string("\x01\x02\x03\x04", 4)}},
        {u"short number", Value{kNumber, std::string("\x01", 1)}},
        {u"multi", Value{kMultiText, utf16le(std::u16string(u"a\0b\0\0", 5))}},
        {u"qword", Value{11, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)}},
        {u"none", Value{kNone, ""}},
        {u"odd type", Value{0x12345678, "z"}},
    };
    for (const NamedValue &v : values)
        ASSERT_TRUE(key->setValue(v.name, v.value));
    createKey(root, u"SOFTWARE\\Empty");

    RegFile file = parseRegFile(writeRegFile(u"HKEY_CURRENT_USER", root));
    ASSERT_TRUE(file.recognised);
    EXPECT_EQ(file.badLines, 0u);
    // Each key gets its own block, even one with no values, and a parent comes before its
    // children.
    ASSERT_EQ(file.blocks.size(), 4u);  // SOFTWARE, A]b, Český, Empty
    EXPECT_EQ(file.blocks[0].path, u"HKEY_CURRENT_USER\\SOFTWARE");
    EXPECT_EQ(file.blocks[1].path, u"HKEY_CURRENT_USER\\SOFTWARE\\A]b");
    EXPECT_EQ(file.blocks[3].path, u"HKEY_CURRENT_USER\\SOFTWARE\\Empty");
    const RegBlock &block = file.blocks[2];
    ASSERT_EQ(block.values.size(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(block.values[i].first, values[i].name);
        // Names, types and bytes must come back in the order the values were set.
        EXPECT_EQ(*block.values[i].second, values[i].value) << i;
    }
}

TEST(RegFormat, DeletionsOfImportFiles)
{
    // "[-" marks a key for removal, and "=-" gives a value name with no data.
    RegFile file = parseRegFile(ascii5("[-HKEY_CURRENT_USER\\Gone]\r\n[HKEY_CURRENT_USER\\Kept]\r\n\"old\"=-\r\n"));
    ASSERT_EQ(file.blocks.size(), 2u);
    EXPECT_TRUE(file.blocks[0].remove);
    EXPECT_EQ(file.blocks[0].path, u"HKEY_CURRENT_USER\\Gone");
    ASSERT_EQ(file.blocks[1].values.size(), 1u);
    EXPECT_FALSE(file.blocks[1].values[0].second.has_value());
}

TEST(RegFormat, BadLinesAreSkippedAndTheRestStillCounts)
{
    // Among the bad lines: dwords with more than 8 digits, with no digits or with a digit that is
    // not hex; bytes of three digits or with a wrong digit; a trailing comma; a type number that
    // is too big; an unknown prefix; and key lines that are empty or not closed.
    const char *bad[] = {
        "\"unterminated=\"x\"",
        "\"name\"\"no equals\"",
        "\"text\"=\"unterminated",
        "\"trailing\"=\"x\" y",
        "\"long dword\"=dword:123456789",
        "\"short dword\"=dword:",
        "\"bad dword\"=dword:12g4",
        "\"big byte\"=hex:100",
        "\"bad byte\"=hex:0g",
        "\"trailing comma\"=hex:01,",
        "\"huge type\"=hex(123456789):00",
        "\"no close\"=hex(2:00",
        "\"unknown\"=string:x",
        "@",
        "plain words",
        "[]",
        "[no closing bracket",
    };
    std::string body = "[HKEY_CURRENT_USER\\K]\r\n\"first\"=\"1\"\r\n";
    for (const char *line : bad)
        body += std::string(line) + "\r\n";
    body += "\"last\"=\"2\"\r\n";
    RegFile file = parseRegFile(ascii5(body));
    ASSERT_TRUE(file.recognised);
    // A broken key line ends the key block: "last" has no key any more.
    EXPECT_EQ(file.badLines, std::size(bad) + 1);
    ASSERT_EQ(file.blocks.size(), 1u);
    ASSERT_EQ(file.blocks[0].values.size(), 1u);
    EXPECT_EQ(file.blocks[0].values[0].first, u"first");
}

TEST(RegFormat, ValuesBeforeAnyKeyAndUnknownHeadersAreRefused)
{
    // A value before any key line counts as one bad line, but the key that follows is still read.
    RegFile orphan = parseRegFile(ascii5("\"x\"=\"1\"\r\n[HKEY_CURRENT_USER\\K]\r\n"));
    EXPECT_EQ(orphan.badLines, 1u);
    EXPECT_EQ(orphan.blocks.size(), 1u);

    // Refused: no header, an unknown header, no bytes at all, a byte-order mark alone or followed
    // by one byte, and UTF-16 without a byte-order mark.
    for (const std::string &bytes : {std::string("[HKEY_CURRENT_USER\\K]\r\n"), std::string("REGEDIT5\r\n"),
                                     std::string(), std::string("\xFF\xFE", 2), std::string("\xFF\xFE\x41", 3),
                                     utf16le(u"Windows Registry Editor Version 5.00\r\n")}) {
        RegFile file = parseRegFile(bytes);
        EXPECT_FALSE(file.recognised);
        EXPECT_TRUE(file.blocks.empty());
    }
}

TEST(RegFormat, LongContinuedDataAndLongLines)
{
    std::string bytes(100000, '\x5A');
    std::string list = tavro::test::hexList(bytes);
    // Every "5a," entry is 3 characters, and each break adds 5. The first break at 75 falls after
    // 25 entries, and each later one is 80 further on: 75 + 80 = 155, which is 5 + 150 = 5 + 50 ×
    // 3, so every break falls between two entries.
    for (std::size_t at = 75; at < list.size(); at += 80)
        list.insert(at, "\\\r\n  ");
    RegFile file = parseRegFile(ascii5("[HKEY_CURRENT_USER\\K]\r\n\"b\"=hex:" + list + "\r\n\"after\"=dword:1\r\n"));
    ASSERT_EQ(file.blocks.size(), 1u);
    ASSERT_EQ(file.blocks[0].values.size(), 2u);
    EXPECT_EQ(file.blocks[0].values[0].second->data, bytes);
    // The value after the long one must still be read.
    EXPECT_EQ(file.blocks[0].values[1].first, u"after");
}

}  // namespace
