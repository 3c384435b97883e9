// Reading the version block of PE and ELF files, whole and corrupt.
#include "core/version/info.h"
#include "platform/self.h"
#include "platform/version_resource.h"
#include "support/elf_image.h"
#include "support/pe_image.h"
#include "support/temp_root.h"
#include "support/version_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using tavro::platform::readVersionResource;
using tavro::test::buildElfImage;
using tavro::test::buildPeImage;

// A field of an image to overwrite, little- or big-endian.
struct Patch {
    // The name shown when a check fails.
    const char *what;
    size_t at;
    size_t width;
    uint64_t value;
};

// Writes the low width bytes of value, low byte first, or in reverse order for big-endian.
void apply(std::vector<uint8_t> &bytes, const Patch &p, bool bigEndian = false)
{
    for (size_t i = 0; i < p.width; ++i)
        bytes[p.at + (bigEndian ? p.width - 1 - i : i)] = static_cast<uint8_t>(p.value >> (8 * i));
}

class VersionResourceTest : public ::testing::Test {
protected:
    // Every call overwrites the same file and reads it back.
    std::vector<uint8_t> readBytes(const std::vector<uint8_t> &bytes)
    {
        tavro::test::writeBinaryFile(file, bytes);
        return readVersionResource(file);
    }

    tavro::test::TempRoot root;
    // Initialized after root, because members initialize in declaration order.
    std::string file = root.path() + "/image.bin";
    std::vector<uint8_t> block = tavro::test::sampleVersionBlock();
};

TEST_F(VersionResourceTest, ReadsTheVersionResourceOfPe32AndPe32Plus)
{
    // The false builds PE32 and the true builds PE32+. The reader must return the block's exact
    // bytes.
    for (bool plus : {false, true})
        EXPECT_EQ(readBytes(buildPeImage(block, plus).bytes), block) << plus;
}

TEST_F(VersionResourceTest, ReadsTheSectionOfEveryElfClassAndByteOrder)
{
    for (bool is64 : {false, true})
        for (bool big : {false, true})
            EXPECT_EQ(readBytes(buildElfImage(block, is64, big).bytes), block) << is64 << big;
}

TEST_F(VersionResourceTest, ReadsTheOwnExecutable)
{
    // The fixed fields at indexes 2 and 3 hold this program's file version, 1.5 and 3.7.
    tavro::core::VersionInfo own(readVersionResource(tavro::platform::executablePath()));
    auto fixed = own.fixedInfo();
    ASSERT_TRUE(fixed);
    EXPECT_EQ((*fixed)[2], 0x00010005u);
    EXPECT_EQ((*fixed)[3], 0x00030007u);
}

TEST_F(VersionResourceTest, CorruptPeFindsNothing)
{
    auto image = buildPeImage(block, false);
    // The COFF header follows the 4-byte PE signature. At +2 it holds the section count, and at
    // +16 the optional header size.
    size_t coff = image.peSignature + 4;
    // Root entries follow the 16-byte directory header, 8 bytes each. +8 and +12 are the id and
    // offset of the second entry, the one of type 16.
    size_t rootEntries = image.resources + 16;
    // Offsets with the high bit set lead to subdirectories, so 56 alone makes type 16 a data
    // entry. 0x80000000 points back at the root. Optional header + 92 is where the data directory
    // count sits, and 2 leaves out directory 2, the resources.
    const Patch patches[] = {
        {"no MZ", 0, 1, 'X'},
        {"PE header offset past the end", 0x3C, 4, 0xFFFFFFF0},
        {"no PE signature", image.peSignature, 1, 'X'},
        {"unknown optional header", image.optionalHeader, 2, 0x1234},
        {"optional header without directory 2", coff + 16, 2, 100},
        {"optional header past the end", coff + 16, 2, 0xFFFF},
        {"two data directories", image.optionalHeader + 92, 4, 2},
        {"no resource directory", image.resourceDirectory, 4, 0},
        {"empty resource directory", image.resourceDirectory + 4, 4, 0},
        {"resources outside every section", image.resourceDirectory, 4, 0x5000},
        {"no sections", coff + 2, 2, 0},
        {"section table past the end", coff + 2, 2, 0xFFFF},
        {"section data past the end", image.sectionTable + 20, 4, 0x7FFFFFF0},
        {"section without data", image.sectionTable + 16, 4, 0},
        {"no type 16", rootEntries + 8, 4, 17},
        {"type 16 is a data entry", rootEntries + 12, 4, 56},
        {"type 16 directory past the tree", rootEntries + 12, 4, 0x80000000 | 0x7FFFFF00},
        {"directory pointing back at the root", rootEntries + 12, 4, 0x80000000},
        {"data RVA outside the section", image.versionDataEntry, 4, 0x11000},
        {"data size past the section", image.versionDataEntry + 4, 4, 0x10000},
    };
    // Each patch is applied to a fresh copy of the image.
    for (const Patch &p : patches) {
        auto bytes = image.bytes;
        apply(bytes, p);
        EXPECT_TRUE(readBytes(bytes).empty()) << p.what;
    }
}

TEST_F(VersionResourceTest, CorruptElfFindsNothing)
{
    for (bool big : {false, true}) {
        auto image = buildElfImage(block, true, big);
        auto f = tavro::test::elfSectionFields(true);
        // The version data lives in the third section header, index 2.
        size_t version = image.sectionHeaders + 2 * image.entrySize;
        // Bytes 1, 4 and 5 are part of the magic, the class and the byte order. A name table index
        // of 0xFFFF sends the reader to section 0's link field, which holds 0 here, the null
        // section.
        const Patch patches[] = {
            {"no magic", 1, 1, 'X'},
            {"unknown class", 4, 1, 3},
            {"unknown byte order", 5, 1, 3},
            {"no section headers", image.shoffField, 8, 0},
            {"section headers past the end", image.shoffField, 8, 0xFFFFFFFFFFFFFF00},
            {"section header entries too small", image.shnumField - 2, 2, 40},
            {"no sections", image.shnumField, 2, 0},
            {"name table index out of range", image.shstrndxField, 2, 9},
            {"extended name table index to the null section", image.shstrndxField, 2, 0xFFFF},
            {"section name past the name table", version + f.name, 4, 1000},
            {"section occupies no file space", version + f.type, 4, 8},
            {"section data past the end", version + f.offset, 8, uint64_t{1} << 40},
            {"section size past the end", version + f.size, 8, 0x100000},
        };
        for (const Patch &p : patches) {
            auto bytes = image.bytes;
            // The first 16 bytes hold only single-byte fields, so the byte order matters only past
            // them.
            apply(bytes, p, big && p.at >= 16);
            EXPECT_TRUE(readBytes(bytes).empty()) << p.what << " big-endian " << big;
        }
    }
}

TEST_F(VersionResourceTest, FollowsExtendedSectionNumbering)
{
    auto image = buildElfImage(block, false, false);
    auto f = tavro::test::elfSectionFields(false);
    // A count of 0 moves the section count into section 0's size field, set here to 4.
    apply(image.bytes, {"count in section 0", image.shnumField, 2, 0});
    apply(image.bytes, {"", image.sectionHeaders + f.size, 4, 4});
    // An index of 0xFFFF moves the name table index into section 0's link field, set here to 3.
    apply(image.bytes, {"name table index in section 0", image.shstrndxField, 2, 0xFFFF});
    apply(image.bytes, {"", image.sectionHeaders + f.link, 4, 3});
    EXPECT_EQ(readBytes(image.bytes), block);
}

TEST_F(VersionResourceTest, ATruncatedImageGivesTheWholeBlockOrNothing)
{
    // A PE32+ image and a 32-bit big-endian ELF image.
    for (const auto &bytes : {buildPeImage(block, true).bytes, buildElfImage(block, false, true).bytes}) {
        for (size_t n = 0; n < bytes.size(); ++n) {
            auto found = readBytes({bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n)});
            // No cut point gives part of the block.
            EXPECT_TRUE(found.empty() || found == block) << n;
        }
    }
}

TEST_F(VersionResourceTest, FilesThatAreNoImagesGiveNothing)
{
    std::string dir = root.path();
    std::ofstream(dir + "/text.txt") << "This is a text file.\n";
    std::ofstream(dir + "/mz.exe") << "MZ";
    std::ofstream(dir + "/elf.so") << "\x7f" "ELF";
    std::ofstream(dir + "/empty");
    // The list mixes a missing path, a directory, a text file, two files holding only a magic, an
    // empty file, a FIFO, the endless /dev/zero and an empty path.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    for (const std::string &path : {dir + "/missing", dir, dir + "/text.txt", dir + "/mz.exe", dir + "/elf.so",
                                    dir + "/empty", dir + "/fifo", std::string("/dev/zero"), std::string()})
        EXPECT_TRUE(readVersionResource(path).empty()) << path;
}

}  // namespace
