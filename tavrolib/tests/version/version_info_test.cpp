// The version block: what the writer builds and how the parser reads it,
// whole and corrupt.
#include "core/version/info.h"
#include "support/version_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

using tavro::core::FixedFileInfo;
using tavro::core::VersionInfo;
namespace vg = tavro::versiongen;

// Both paths lead into the table 040504E2, the one the sample's translation names.
constexpr std::u16string_view kProductName = u"\\StringFileInfo\\040504E2\\ProductName";
constexpr std::u16string_view kComments = u"\\StringFileInfo\\040504E2\\Comments";

// Reads a little-endian 16-bit value.
uint16_t le16(const std::vector<uint8_t> &b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

void put16(std::vector<uint8_t> &b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Offset of the block whose key is `key` (its header precedes the key).
size_t blockOf(const std::vector<uint8_t> &b, std::u16string_view key)
{
    // The key is encoded as UTF-16LE bytes, and the first match in the block is taken.
    std::vector<uint8_t> pattern;
    for (char16_t c : key) {
        pattern.push_back(static_cast<uint8_t>(c));
        pattern.push_back(static_cast<uint8_t>(c >> 8));
    }
    auto it = std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
    if (it == b.end())
        throw std::logic_error("key not in block");
    // Three 16-bit fields come before each key: length, value length and type. So the block starts
    // 6 bytes before its key.
    return static_cast<size_t>(it - b.begin()) - 6;
}

TEST(VersionBlockWriter, LaysOutTheWindowsStructure)
{
    auto b = tavro::test::sampleVersionBlock();
    EXPECT_EQ(le16(b, 0), b.size());  // the root spans the block
    EXPECT_EQ(le16(b, 2), 52);        // fixed information
    EXPECT_EQ(le16(b, 4), 0);         // binary
    // "VS_VERSION_INFO" is 15 characters plus the zero, which makes 32 bytes at offset 6.
    EXPECT_EQ(std::memcmp(b.data() + 6, u"VS_VERSION_INFO", 32), 0);
    // The key ends at 38, so the value is padded to 40, where the signature begins.
    EXPECT_EQ(le16(b, 40) | le16(b, 42) << 16, 0xFEEF04BD);
    // 40 + 52 = 92 is already a multiple of 4, so no padding precedes StringFileInfo.
    EXPECT_EQ(blockOf(b, u"StringFileInfo"), 92u);  // value ends at 92, already aligned

    // Every block starts on a 32-bit boundary; a string counts its characters with the zero.
    for (std::u16string_view key : {u"StringFileInfo", u"040504E2", u"CompanyName", u"ProductName",
                                    u"Comments", u"VarFileInfo", u"Translation"})
        EXPECT_EQ(blockOf(b, key) % 4, 0u) << std::string(key.begin(), key.end());
    size_t product = blockOf(b, u"ProductName");
    // For text, the value length counts UTF-16 characters, not bytes.
    EXPECT_EQ(le16(b, product + 2), 14);  // 13 characters and the zero
    EXPECT_EQ(le16(b, product + 4), 1);   // text
}

TEST(VersionBlockWriter, RefusesBadTextAndOverlongBlocks)
{
    // Each string is malformed UTF-8. The writer throws rather than emitting a block.
    for (const char *bad : {"\x80", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82"}) {
        auto fields = tavro::test::sampleVersionFields();
        fields.strings.emplace_back("Comments", bad);
        EXPECT_THROW(vg::buildVersionBlock(fields), std::invalid_argument) << bad;
    }
    auto fields = tavro::test::sampleVersionFields();
    // 40000 characters become 80000 bytes in UTF-16, more than a 16-bit length field can hold.
    fields.strings.emplace_back("Comments", std::string(40000, 'x'));
    EXPECT_THROW(vg::buildVersionBlock(fields), std::invalid_argument);
}

TEST(VersionBlockWriter, ConvertsUtf8ToUtf16WithSurrogates)
{
    // The last character lies above U+FFFF, so it becomes a surrogate pair.
    EXPECT_EQ(vg::utf8ToUtf16("a\xC5\xBD\xE2\x82\xAC\xF0\x9F\x98\x80"), u"aŽ€\U0001F600");
}

TEST(VersionInfo, ReadsWhatTheWriterWrote)
{
    VersionInfo info(tavro::test::sampleVersionBlock());
    EXPECT_EQ(info.fixedInfo(), (FixedFileInfo{0xFEEF04BD, 0x00010000, 0x0003000A, 0x00C80FA0, 0x0003000A, 0,
                                               0x3F, 2, 0x40004, 2, 7, 0x01D20000, 0x12345678}));
    // The path "\" names the root value, the 52 bytes of fixed information.
    EXPECT_EQ(info.value(u"\\")->size(), 52u);
    // Language 0x0405 sits in the low half and code page 0x04E2 in the high half.
    EXPECT_EQ(info.firstTranslation(), 0x04E20405u);
    EXPECT_EQ(info.text(kProductName), u"Žluťoučký kůň");
    // The path may omit its leading backslash, may double a backslash and may differ in case.
    EXPECT_EQ(info.text(u"stringfileinfo\\040504e2\\\\companyNAME"), u"TAVRO");
    // A table the block lacks, a name prefix, a path below a string, and a path that ends at a
    // table all give no text.
    EXPECT_FALSE(info.text(u"\\StringFileInfo\\040904B0\\CompanyName"));
    EXPECT_FALSE(info.text(u"\\StringFileInfo\\040504E2\\Company"));
    EXPECT_FALSE(info.text(u"\\StringFileInfo\\040504E2\\CompanyName\\More"));
    EXPECT_FALSE(info.text(u"\\StringFileInfo\\040504E2"));
}

TEST(VersionInfo, FindsNothingInAnyTruncatedBlock)
{
    auto block = tavro::test::sampleVersionBlock();
    // Every prefix shorter than the block, from 0 bytes up, yields neither fixed information nor
    // text.
    for (size_t n = 0; n < block.size(); ++n) {
        VersionInfo info(std::vector<uint8_t>(block.begin(), block.begin() + static_cast<ptrdiff_t>(n)));
        EXPECT_FALSE(info.fixedInfo()) << n;
        EXPECT_FALSE(info.text(kComments)) << n;
    }
}

TEST(VersionInfo, CorruptLengthsHideWhatTheyCover)
{
    auto sample = tavro::test::sampleVersionBlock();
    size_t strings = blockOf(sample, u"StringFileInfo");
    size_t company = blockOf(sample, u"CompanyName");
    size_t product = blockOf(sample, u"ProductName");
    struct Case {
        const char *what;
        size_t at;
        uint16_t value;
        bool fixedFound, productFound;
    } cases[] = {
        {"root length zero", 0, 0, false, false},
        {"root length shorter than a header", 0, 5, false, false},
        {"root length past the end", 0, static_cast<uint16_t>(sample.size() + 4), false, false},
        {"root ends inside its key", 0, 20, false, false},
        {"root ends inside the fixed information", 0, 60, false, false},
        {"root value length past the end", 2, 0xFFFF, true, false},
        {"string table info past its parent", strings, 0xFFF0, true, false},
        {"string before it of length zero", company, 0, true, false},
        {"string before it longer than its table", company, 0x7FFF, true, false},
        {"text value count too large", product + 2, 0xFFFF, true, true},
        {"text value count zero", product + 2, 0, true, false},
    };
    // Each case overwrites one 16-bit field of a fresh copy. ProductName is reached by walking
    // past CompanyName by its length. A corrupt CompanyName length therefore hides it, while a
    // too-large text count still gives the full text.
    for (const Case &c : cases) {
        auto block = sample;
        put16(block, c.at, c.value);
        VersionInfo info(block);
        EXPECT_EQ(info.fixedInfo().has_value(), c.fixedFound) << c.what;
        auto text = info.text(kProductName);
        EXPECT_EQ(text.has_value(), c.productFound) << c.what;
        if (text) {
            EXPECT_EQ(*text, u"Žluťoučký kůň") << c.what;
        }
    }
}

TEST(VersionInfo, ARootWithAnotherKeyIsNoVersionBlock)
{
    auto block = tavro::test::sampleVersionBlock();
    // Byte 6 starts the root key, so the root no longer names a version block.
    block[6] = 'X';
    EXPECT_FALSE(VersionInfo(block).fixedInfo());
}

}  // namespace
