// C00_FileVersion, C00_FileVersionStr, C00_TestAppTags and
// C00_GetApplicaionInfoString on PE files and on the own executable.
#include "tavrolib/c00_frame.h"

#include "support/elf_image.h"
#include "support/pe_image.h"
#include "support/scoped_env.h"
#include "support/temp_root.h"
#include "support/version_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

using tavro::test::buildPeImage;
using tavro::versiongen::buildVersionBlock;
using tavro::test::sampleVersionBlock;
using tavro::test::sampleVersionFields;

// "Žluťoučký kůň" in Windows-1250.
constexpr const char *kProductName = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2";
// The product name built into this test binary's own version block.
constexpr const char *kOwnProduct = "TAVRO test file_version_test";

class FileVersionTest : public ::testing::Test {
protected:
    // Writes a PE file holding `block` and returns its path.
    std::string peFile(const std::vector<uint8_t> &block, const std::string &name = "sample.dll")
    {
        std::string path = root.path() + "/" + name;
        // The false builds a PE32 image rather than PE32+.
        tavro::test::writeBinaryFile(path, buildPeImage(block, false).bytes);
        return path;
    }

    // root is declared before sample, and members initialize in declaration order. So the
    // temporary directory exists when sample's initializer calls peFile.
    tavro::test::TempRoot root;
    std::string sample = peFile(sampleVersionBlock());
};

TEST_F(FileVersionTest, KindsOneToThirteenGiveTheFixedFields)
{
    // Kind k gives the k-th 32-bit field of the 52-byte fixed information. There are 13 fields,
    // and 13 × 4 = 52, matching the size kind 100 reports.
    const uint32_t expected[] = {0xFEEF04BD, 0x00010000, 0x0003000A, 0x00C80FA0, 0x0003000A, 0, 0x3F,
                                 2, 0x40004, 2, 7, 0x01D20000, 0x12345678};
    for (int32_t kind = 1; kind <= 13; ++kind) {
        // 0xDEAD shows whether the call writes the value.
        uint32_t value = 0xDEAD;
        const char *text = C00_FileVersion(sample.c_str(), kind, nullptr, &value);
        EXPECT_EQ(value, expected[kind - 1]) << kind;
        // Only kind 1 returns text, and "1" means the signature matched.
        EXPECT_STREQ(text, kind == 1 ? "1" : "") << kind;
    }
    // The value pointer may be null.
    EXPECT_STREQ(C00_FileVersion(sample.c_str(), 1, nullptr, nullptr), "1");
}

TEST_F(FileVersionTest, KindOneIsEmptyForAnotherSignature)
{
    auto block = sampleVersionBlock();
    block[40] = 0xBE;  // first byte of the signature
    uint32_t value = 0;
    EXPECT_STREQ(C00_FileVersion(peFile(block).c_str(), 1, nullptr, &value), "");
    // The text is empty, but the value still carries the raw field. Its low byte changed from 0xBD
    // to 0xBE.
    EXPECT_EQ(value, 0xFEEF04BEu);
}

TEST_F(FileVersionTest, BlockKindsCopyBytes)
{
    auto block = sampleVersionBlock();
    uint32_t value = 0;
    // The root value begins at byte 40: a 6-byte header, a 32-byte key, and 2 bytes of padding up
    // to a 4-byte boundary. It runs 52 bytes.
    const char *root = C00_FileVersion(sample.c_str(), 100, nullptr, &value);
    ASSERT_EQ(value, 52u);
    EXPECT_EQ(std::memcmp(root, block.data() + 40, 52), 0);

    const char *translation = C00_FileVersion(sample.c_str(), 110, nullptr, &value);
    ASSERT_EQ(value, 4u);
    // The 4 translation bytes are language 0x0405 and code page 0x04E2, both little-endian.
    // Together they name the table 040504E2.
    EXPECT_EQ(std::memcmp(translation, "\x05\x04\xE2\x04", 4), 0);

    struct Case {
        const char *name;
        const char *expected;
    } strings[] = {{"ProductName", kProductName}, {"productname", kProductName}, {"CompanyName", "TAVRO"},
                   {"Company", ""}, {"Missing", ""}, {"", ""}, {nullptr, ""}};
    for (const Case &c : strings) {
        value = 0xDEAD;
        EXPECT_STREQ(C00_FileVersion(sample.c_str(), 120, c.name, &value), c.expected)
            << (c.name ? c.name : "null");
        // The value is the byte length of the returned text, or 0 when nothing is found.
        EXPECT_EQ(value, std::strlen(c.expected));
    }
}

TEST_F(FileVersionTest, OtherKindsGiveNothing)
{
    // Kinds outside 1..13, 100, 110 and 120 give empty text and a value of 0, even with a name.
    for (int32_t kind : {-1, 0, 14, 99, 101, 121}) {
        uint32_t value = 0xDEAD;
        EXPECT_STREQ(C00_FileVersion(sample.c_str(), kind, "ProductName", &value), "") << kind;
        EXPECT_EQ(value, 0u) << kind;
    }
}

TEST_F(FileVersionTest, StringsAreCutAt1024Bytes)
{
    auto fields = sampleVersionFields();
    fields.strings.emplace_back("Long", std::string(3000, 'x'));
    std::string file = peFile(buildVersionBlock(fields));
    uint32_t value = 0;
    // The 3000-byte string comes back cut to 1024 bytes, and the value reports the cut length.
    EXPECT_EQ(std::strlen(C00_FileVersion(file.c_str(), 120, "Long", &value)), 1024u);
    EXPECT_EQ(value, 1024u);
}

TEST_F(FileVersionTest, WithoutTranslationTheUsersLanguageNamesTheTable)
{
    auto fields = sampleVersionFields();
    fields.withTranslation = false;
    fields.codePage = 0x04B0;  // the table is 040504B0
    std::string file = peFile(buildVersionBlock(fields));
    uint32_t value = 0;
    // With no Translation value, kind 110 finds nothing.
    EXPECT_STREQ(C00_FileVersion(file.c_str(), 110, nullptr, &value), "");
    EXPECT_EQ(value, 0u);

    tavro::test::ScopedEnv env;
    env.unset("LC_MESSAGES");
    env.set("LC_ALL", "cs_CZ.UTF-8");
    // With no translation, the language comes from the locale. cs_CZ leads to the table's language
    // 0405, while de_DE names a table the file lacks.
    EXPECT_STREQ(C00_FileVersion(file.c_str(), 120, "CompanyName", nullptr), "TAVRO");
    env.set("LC_ALL", "de_DE.UTF-8");
    EXPECT_STREQ(C00_FileVersion(file.c_str(), 120, "CompanyName", nullptr), "");
}

TEST_F(FileVersionTest, VersionTextByKindAndSeparator)
{
    struct Case {
        const char *file;
        int32_t kind;
        const char *separator;
        const char *expected;
    } cases[] = {
        {sample.c_str(), 1, nullptr, "3.10"},
        {sample.c_str(), 1, ", ", "3, 10"},
        {sample.c_str(), 2, ",", "200.4000"},
        {sample.c_str(), 0, nullptr, "3.10 / 200.4000"},
        {sample.c_str(), 7, "-", "3-10 / 200.4000"},
        {sample.c_str(), 3, "", "310 / 200.4000"},
        {nullptr, 2, nullptr, "03.0007"},
        {nullptr, 0, nullptr, "1.5 / 03.0007"},
    };
    // Kind 1 gives the high field: 0x0003000A becomes "3.10". Kind 2 gives the low field:
    // 0x00C80FA0 becomes "200.4000". Kinds 0, 3 and 7 join both with " / ". The separator only
    // replaces the dot of the high part, and "" joins its numbers directly. The low part always
    // uses a dot and pads to 2 and 4 digits: the own file's 0x00030007 becomes "03.0007".
    for (const Case &c : cases) {
        uint32_t high = 0, low = 0;
        EXPECT_STREQ(C00_FileVersionStr(c.file, c.kind, &high, &low, c.separator), c.expected) << c.expected;
        // The high and low fields are written whatever the kind.
        EXPECT_EQ(high, c.file ? 0x0003000Au : 0x00010005u);
        EXPECT_EQ(low, c.file ? 0x00C80FA0u : 0x00030007u);
    }
    // Both output pointers may be null.
    EXPECT_STREQ(C00_FileVersionStr(sample.c_str(), 1, nullptr, nullptr, nullptr), "3.10");
}

TEST_F(FileVersionTest, TagsOfTheComments)
{
    // Comments: <pscmp:TAVRO><pssnm:vzor><am:1><ver:2   (the last tag is not closed)
    struct Case {
        const char *tag, *suffix, *expected;
    } cases[] = {
        {"pssnm", ":", ":vzor"},  {"pssnm", nullptr, ":vzor"}, {"am:", "", "1"},     {"ver", ":", ":2"},
        {nullptr, nullptr, "pscmp:TAVRO"}, {"pscmp", ":X", nullptr}, {"nothere", "", nullptr},
    };
    // For a named tag, the result is the text right after the name, up to ">" or the end. It is
    // null when that text does not start with the suffix; a null or empty suffix always matches. A
    // null tag gives the whole first tag.
    for (const Case &c : cases) {
        const char *found = C00_TestAppTags(sample.c_str(), 0, c.tag, c.suffix);
        if (c.expected)
            EXPECT_STREQ(found, c.expected) << c.tag;
        else
            EXPECT_EQ(found, nullptr) << c.tag;
    }

    auto fields = sampleVersionFields();
    // Replaces the last sample string, the one the tags are read from, with a 1500-character tag.
    // The answer is cut to 1000 bytes.
    fields.strings.back().second = "<long:" + std::string(1500, 'a') + ">";
    std::string file = peFile(buildVersionBlock(fields));
    EXPECT_EQ(std::strlen(C00_TestAppTags(file.c_str(), 0, "long", ":")), 1000u);
}

TEST_F(FileVersionTest, TheOwnExecutableByNull)
{
    uint32_t value = 0;
    // A null file means this program's own executable.
    EXPECT_STREQ(C00_FileVersion(nullptr, 1, nullptr, &value), "1");
    EXPECT_STREQ(C00_FileVersion(nullptr, 120, "ProductName", &value), kOwnProduct);
    EXPECT_STREQ(C00_FileVersion(nullptr, 120, "OriginalFilename", nullptr), "file_version_test");
    EXPECT_STREQ(C00_FileVersion(nullptr, 120, "LegalCopyright", nullptr), "Copyright \xA9 TAVRO");
    EXPECT_STREQ(C00_FileVersion(nullptr, 120, "FileVersion", nullptr), "1.5.3.7");
    EXPECT_STREQ(C00_FileVersion(nullptr, 120, "CompanyName", nullptr), "TAVRO");
    EXPECT_STREQ(C00_TestAppTags(nullptr, 0, "pssnm", ":"), ":file_version_test");
    EXPECT_STREQ(C00_TestAppTags(nullptr, 0, "am", ":"), ":1");
}

TEST_F(FileVersionTest, FilesWithoutVersionsGiveEmptyResults)
{
    std::string dir = root.path();
    std::ofstream(dir + "/text.txt") << "Not an executable.\n";
    auto pe = buildPeImage(sampleVersionBlock(), false).bytes;
    // Only the first half of a valid PE image is kept.
    tavro::test::writeBinaryFile(dir + "/short.dll", std::span(pe).first(pe.size() / 2));
    // A 64-bit little-endian ELF image holding the block.
    auto elf = tavro::test::buildElfImage(sampleVersionBlock(), true, false);
    // Writing 0x7F into byte 3 of the 8-byte little-endian offset puts it at 0x7F000000 or more,
    // about 2 GiB.
    elf.bytes[elf.shoffField + 3] = 0x7F;  // section headers far past the end
    tavro::test::writeBinaryFile(dir + "/broken.so", elf.bytes);

    // The list also covers a missing file and a directory.
    for (const std::string &path :
         {dir + "/missing.dll", dir, dir + "/text.txt", dir + "/short.dll", dir + "/broken.so"}) {
        for (int32_t kind : {1, 3, 100, 110}) {
            uint32_t value = 0xDEAD;
            EXPECT_STREQ(C00_FileVersion(path.c_str(), kind, nullptr, &value), "") << path << " " << kind;
            EXPECT_EQ(value, 0u) << path << " " << kind;
        }
        EXPECT_STREQ(C00_FileVersion(path.c_str(), 120, "ProductName", nullptr), "") << path;
        uint32_t high = 1, low = 1;
        // With nothing read, the text is still built from zeros, padded the same way. high and low
        // start at 1 to show that they are reset to 0.
        EXPECT_STREQ(C00_FileVersionStr(path.c_str(), 0, &high, &low, nullptr), "0.0 / 00.0000") << path;
        EXPECT_EQ(high | low, 0u) << path;
        EXPECT_EQ(C00_TestAppTags(path.c_str(), 0, "pscmp", ""), nullptr) << path;
    }
}

TEST_F(FileVersionTest, InformationStringOfTheOwnExecutable)
{
    char buffer[1100];
    // The result is the product name, then the version with the separator in its high part, then "
    // / " and the first extra text. The second extra text follows on a new line.
    EXPECT_EQ(C00_GetApplicaionInfoString(buffer, 1000, "E1", "E2", ","), buffer);
    EXPECT_STREQ(buffer, "TAVRO test file_version_test 1,5 / 03.0007 / E1\r\nE2");
    // An empty or null first extra text drops its " / " part, and a null second one drops the new
    // line.
    C00_GetApplicaionInfoString(buffer, 1000, "", nullptr, nullptr);
    EXPECT_STREQ(buffer, "TAVRO test file_version_test 1.5 / 03.0007");
    C00_GetApplicaionInfoString(buffer, 1000, nullptr, "E2", nullptr);
    EXPECT_STREQ(buffer, "TAVRO test file_version_test 1.5 / 03.0007\r\nE2");

    std::string longExtra(700, 'x');
    C00_GetApplicaionInfoString(buffer, 1000, longExtra.c_str(), nullptr, nullptr);
    // A 700-byte extra text is cut so the whole result is 512 bytes, even though 1000 are allowed.
    EXPECT_EQ(std::strlen(buffer), 512u);
    EXPECT_EQ(std::string(buffer).substr(0, 29), "TAVRO test file_version_test ");
}

TEST_F(FileVersionTest, InformationStringKeepsToTheBuffer)
{
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // A length of 10 yields 10 characters and a terminator at index 10. Index 11 stays '#', so the
    // length does not include the terminator.
    C00_GetApplicaionInfoString(buffer, 10, nullptr, nullptr, nullptr);
    EXPECT_STREQ(buffer, "TAVRO test");
    EXPECT_EQ(buffer[11], '#');

    // A length of 0 or -1 writes nothing but still returns the buffer.
    for (int32_t length : {0, -1}) {
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(C00_GetApplicaionInfoString(buffer, length, "E1", "E2", nullptr), buffer);
        EXPECT_EQ(buffer[0], '#') << length;
    }
    // A null buffer gives null.
    EXPECT_EQ(C00_GetApplicaionInfoString(nullptr, 100, "E1", "E2", nullptr), nullptr);
}

}  // namespace
