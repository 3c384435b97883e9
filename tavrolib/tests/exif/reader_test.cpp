// The EXIF reader (module C22) on picture files the tests lay out byte by
// byte: TIFF in both byte orders, JPEG with its APP1 segment first, and
// damaged files.
#include "tavrolib/c22_exif.h"

#include "support/byte_writer.h"
#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using tavro::test::ByteWriter;

// Tags of the picture laid out by Picture.
enum : int32_t {
    kGpsVersion = 0,        // GPS: BYTE x4, inline
    kGpsLatitudeRef = 1,    // GPS: ASCII "N", inline
    kWidth = 256,           // first: SHORT 640 (next: 320)
    kMake = 271,            // first: "Maker" (EXIF: "Other")
    kXResolution = 282,     // first: RATIONAL 72/1
    kYResolution = 283,     // first: RATIONAL 5/0
    kSubSampling = 530,     // first: SHORT x2 (2, 1), inline
    kThumbnailLength = 514, // next only: LONG 4242
    kExifPointer = 34665,
    kGpsPointer = 34853,
    kDateTimeOriginal = 36867, // EXIF: ASCII
    kExposureBias = 37380,  // EXIF: SRATIONAL -1/3
    kBrightness = 37379,    // EXIF: SSHORT -2
    kOffsetBytes = 50000,   // EXIF: BYTE x5 at an offset
    kSignedByte = 50001,    // EXIF: SBYTE -5
    kSignedLong = 50002,    // EXIF: SLONG -100000
};

struct Entry {
    uint16_t tag, type;
    uint32_t count;
};

// A TIFF structure (at `base` of the file: 0 for TIFF, 12 in a JPEG file):
// directories of entries whose value fields the test fills.
class Tiff {
public:
    explicit Tiff(bool bigEndian, size_t base = 0) : w(bigEndian), base_(base)
    {
        w.text(base, bigEndian ? "MM" : "II");
        w.u16(base + 2, 42);
        w.u32(base + 4, 8);
    }

    // Writes a directory at `offset` (from the TIFF header) and the offset
    // of the next one after it.
    void directory(uint32_t offset, std::initializer_list<Entry> entries, uint32_t next = 0)
    {
        w.u16(base_ + offset, static_cast<uint16_t>(entries.size()));
        size_t e = base_ + offset + 2;
        for (const Entry &entry : entries) {
            w.u16(e, entry.tag);
            w.u16(e + 2, entry.type);
            w.u32(e + 4, entry.count);
            e += 12;
        }
        w.u32(e, next);
    }
    // The file position of the value field of entry `i` of the directory at `offset`.
    size_t field(uint32_t offset, int i) const { return base_ + offset + 2 + 12 * i + 8; }
    // The file position of `offset` from the TIFF header.
    size_t at(uint32_t offset) const { return base_ + offset; }

    std::string bytes()
    {
        std::vector<uint8_t> data = w.take();
        return std::string(data.begin(), data.end());
    }

    ByteWriter w;

private:
    size_t base_;
};

// Directory offsets of the picture.
constexpr uint32_t kFirst = 8, kExif = 200, kGps = 400, kNext = 500, kValues = 600;

// A picture with four directories and values of every kind the reader knows.
std::string picture(bool bigEndian, size_t base = 0)
{
    Tiff t(bigEndian, base);
    t.directory(kFirst,
                {{kWidth, C22_SHORT, 1}, {kMake, C22_ASCII, 6}, {kXResolution, C22_RATIONAL, 1},
                 {kYResolution, C22_RATIONAL, 1}, {kSubSampling, C22_SHORT, 2}, {kExifPointer, C22_LONG, 1},
                 {kGpsPointer, C22_LONG, 1}},
                kNext);
    t.w.u16(t.field(kFirst, 0), 640);
    t.w.u32(t.field(kFirst, 1), kValues);
    t.w.text(t.at(kValues), std::string("Maker", 6));
    t.w.u32(t.field(kFirst, 2), kValues + 8);
    t.w.u32(t.at(kValues + 8), 72);
    t.w.u32(t.at(kValues + 12), 1);
    t.w.u32(t.field(kFirst, 3), kValues + 16);
    t.w.u32(t.at(kValues + 16), 5);
    t.w.u32(t.at(kValues + 20), 0);
    t.w.u16(t.field(kFirst, 4), 2);
    t.w.u16(t.field(kFirst, 4) + 2, 1);
    t.w.u32(t.field(kFirst, 5), kExif);
    t.w.u32(t.field(kFirst, 6), kGps);

    t.directory(kExif, {{kDateTimeOriginal, C22_ASCII, 20}, {kMake, C22_ASCII, 6}, {kExposureBias, C22_SRATIONAL, 1},
                        {kBrightness, C22_SSHORT, 1}, {kOffsetBytes, C22_BYTE, 5}, {kSignedByte, C22_SBYTE, 1},
                        {kSignedLong, C22_SLONG, 1}});
    t.w.u32(t.field(kExif, 0), kValues + 32);
    t.w.text(t.at(kValues + 32), std::string("2008:05:17 14:03:59", 20));
    t.w.u32(t.field(kExif, 1), kValues + 56);
    t.w.text(t.at(kValues + 56), std::string("Other", 6));
    t.w.u32(t.field(kExif, 2), kValues + 64);
    t.w.u32(t.at(kValues + 64), static_cast<uint32_t>(-1));
    t.w.u32(t.at(kValues + 68), 3);
    t.w.u16(t.field(kExif, 3), static_cast<uint16_t>(-2));
    t.w.u32(t.field(kExif, 4), kValues + 72);
    t.w.text(t.at(kValues + 72), "\x09\x08\x07\x06\x05");
    t.w.u8(t.field(kExif, 5), static_cast<uint8_t>(-5));
    t.w.u32(t.field(kExif, 6), static_cast<uint32_t>(-100000));

    t.directory(kGps, {{kGpsVersion, C22_BYTE, 4}, {kGpsLatitudeRef, C22_ASCII, 2}});
    t.w.text(t.field(kGps, 0), std::string("\x02\x03\x00\x01", 4));
    t.w.text(t.field(kGps, 1), std::string("N", 2));

    t.directory(kNext, {{kWidth, C22_SHORT, 1}, {kThumbnailLength, C22_LONG, 1}});
    t.w.u16(t.field(kNext, 0), 320);
    t.w.u32(t.field(kNext, 1), 4242);
    t.w.grow(t.at(kValues + 100));
    return t.bytes();
}

// The APP1 segment's start before a TIFF structure at byte 12; `marker`
// E1 for APP1, E0 for an APP0 segment.
std::string jpeg(uint8_t marker)
{
    std::string file = picture(true, 12);
    const char head[] = {'\xFF', '\xD8', '\xFF', static_cast<char>(marker), 0x10, 0x00, 'E', 'x', 'i', 'f', 0, 0};
    file.replace(0, 12, head, 12);
    return file;
}

// True when every field of `e` is 0 but the tag, which is `tag` (padding
// between the fields is not compared).
bool emptyEntry(const ExifEntry &e, int32_t tag)
{
    bool zero = e.valueOffset == 0 && e.count == 0 && e.type == 0 && e.value == 0 && e.signedValue == 0 &&
                e.rationalNumerator == 0 && e.rationalDenominator == 0 && e.srationalNumerator == 0 &&
                e.srationalDenominator == 0 && e.quotient == 0.0f && !e.text && !e.data;
    for (int32_t b : e.inlineBytes)
        zero = zero && b == 0;
    return zero && e.tag == tag;
}

class ExifReader : public ::testing::Test {
protected:
    void SetUp() override { reader = C22_Open(); }
    void TearDown() override { C22_Close(reader); }

    std::string write(const std::string &name, const std::string &content)
    {
        return tavro::test::writeFile(root.path() + "/pictures/" + name, content);
    }
    int32_t scan(const std::string &name, const std::string &content)
    {
        return C22_ScanFile(reader, write(name, content).c_str(), 0);
    }
    ExifEntry entry(int32_t tag)
    {
        ExifEntry e;
        std::memset(&e, 0x5A, sizeof e);
        EXPECT_EQ(C22_GetTagStruct(&e, reader, tag), &e);
        return e;
    }
    // The entry's text, or "(null)".
    std::string text(int32_t tag)
    {
        const char *t = C22_GetTagStr(reader, tag);
        return t ? t : "(null)";
    }

    tavro::test::TempRoot root;
    TavroExif reader = nullptr;
};

// Fields that do not depend on the byte order, for the same file in both orders.
struct Expected {
    int32_t tag;
    uint32_t type, count, value;
    int32_t signedValue;
    bool inlineValues;
};

const Expected kNumbers[] = {
    {kWidth, C22_SHORT, 1, 640, 640, true},
    {kSubSampling, C22_SHORT, 2, 2, 2, true},             // count 2 fits the value field
    {kGpsVersion, C22_BYTE, 4, 2, 2, true},               // count 4 fits as well
    {kOffsetBytes, C22_BYTE, 5, 9, 9, false},              // count 5 does not
    {kBrightness, C22_SSHORT, 1, 0xFFFE, -2, true},
    {kSignedByte, C22_SBYTE, 1, 0xFB, -5, true},
    {kSignedLong, C22_SLONG, 1, static_cast<uint32_t>(-100000), -100000, true},
    {kXResolution, C22_RATIONAL, 1, 0, 0, false},         // 8 bytes: no `value`
    {kThumbnailLength, C22_LONG, 1, 4242, 4242, true},     // only in the next image directory
    {kExifPointer, C22_LONG, 1, kExif, kExif, true},
};

TEST_F(ExifReader, SameValuesInBothByteOrders)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        std::string file = picture(big);
        ASSERT_EQ(scan("p.tif", file), 1);
        for (const Expected &x : kNumbers) {
            SCOPED_TRACE(x.tag);
            ExifEntry e = entry(x.tag);
            EXPECT_EQ(e.tag, x.tag);
            EXPECT_EQ(e.type, x.type);
            EXPECT_EQ(e.count, x.count);
            EXPECT_EQ(e.value, x.value);
            EXPECT_EQ(e.signedValue, x.signedValue);
            EXPECT_EQ(C22_GetTagUInt32(reader, x.tag), x.value);
            EXPECT_EQ(C22_GetTagInt32(reader, x.tag), static_cast<int32_t>(x.value));
            EXPECT_EQ(C22_GetTagPtr(reader, x.tag), e.data);
            ASSERT_NE(e.data, nullptr);
            EXPECT_EQ(e.text, nullptr);
            // Inline values sit in the entry's value field, as its four bytes;
            // the others at the offset the field holds.
            const auto *data = static_cast<const uint8_t *>(e.data);
            if (x.inlineValues) {
                EXPECT_EQ(e.valueOffset, 0u);
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(e.inlineBytes[k], data[k]);
            } else {
                EXPECT_EQ(std::vector<int32_t>(e.inlineBytes, e.inlineBytes + 4), std::vector<int32_t>(4, 0));
                EXPECT_GE(e.valueOffset, kValues);
                EXPECT_EQ(static_cast<size_t>(data - static_cast<const uint8_t *>(C22_GetTagPtr(reader, kMake))),
                          e.valueOffset - kValues);
            }
        }
        EXPECT_EQ(entry(kGpsVersion).inlineBytes[1], 3);
        EXPECT_EQ(entry(kGpsVersion).inlineBytes[3], 1);
        EXPECT_EQ(std::memcmp(C22_GetTagPtr(reader, kOffsetBytes), "\x09\x08\x07\x06\x05", 5), 0);
    }
}

TEST_F(ExifReader, Rationals)
{
    ASSERT_EQ(scan("p.tif", picture(false)), 1);
    ExifEntry x = entry(kXResolution);
    EXPECT_EQ(x.rationalNumerator, 72u);
    EXPECT_EQ(x.rationalDenominator, 1u);
    EXPECT_EQ(x.quotient, 72.0f);
    EXPECT_EQ(x.srationalNumerator, 0);

    ExifEntry y = entry(kYResolution);  // a zero denominator leaves the quotient 0
    EXPECT_EQ(y.rationalNumerator, 5u);
    EXPECT_EQ(y.rationalDenominator, 0u);
    EXPECT_EQ(y.quotient, 0.0f);
    EXPECT_FALSE(std::isinf(y.quotient));

    ExifEntry bias = entry(kExposureBias);
    EXPECT_EQ(bias.srationalNumerator, -1);
    EXPECT_EQ(bias.srationalDenominator, 3);
    EXPECT_FLOAT_EQ(bias.quotient, -1.0f / 3);
    EXPECT_EQ(bias.rationalNumerator, 0u);
    EXPECT_EQ(bias.value, 0u);
}

TEST_F(ExifReader, TextsAndLookUpOrder)
{
    ASSERT_EQ(scan("p.tif", picture(true)), 1);
    // Present in the first image and the EXIF directory: the first answers;
    // likewise the first image before the next image directory.
    EXPECT_EQ(text(kMake), "Maker");
    EXPECT_EQ(entry(kMake).text, C22_GetTagPtr(reader, kMake));
    EXPECT_EQ(C22_GetTagUInt32(reader, kWidth), 640u);
    EXPECT_EQ(text(kGpsLatitudeRef), "N");
    EXPECT_EQ(text(kWidth), "(null)");  // not ASCII
    EXPECT_EQ(text(kDateTimeOriginal), "2008:05:17 14:03:59");

    EXPECT_TRUE(emptyEntry(entry(12345), -1));
    for (int32_t tag : {12345, -1, 65536 + kWidth, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(C22_GetTagUInt32(reader, tag), 0u);
        EXPECT_EQ(C22_GetTagPtr(reader, tag), nullptr);
        EXPECT_EQ(C22_GetTagStr(reader, tag), nullptr);
    }
}

TEST_F(ExifReader, JpegWithItsApp1SegmentFirst)
{
    ASSERT_EQ(scan("p.jpg", jpeg(0xE1)), 1);
    EXPECT_EQ(C22_GetTagUInt32(reader, kWidth), 640u);
    EXPECT_EQ(text(kMake), "Maker");
    EXPECT_EQ(entry(kExposureBias).srationalNumerator, -1);
    EXPECT_EQ(C22_GetTagUInt32(reader, kThumbnailLength), 4242u);

    // Any other segment first: nothing is read, and what was found before is gone.
    EXPECT_EQ(scan("p0.jpg", jpeg(0xE0)), 0);
    EXPECT_EQ(entry(kWidth).tag, -1);
    EXPECT_EQ(C22_GetTagStr(reader, kMake), nullptr);
}

TEST_F(ExifReader, DerivedDateAndTime)
{
    ASSERT_EQ(scan("p.tif", picture(false)), 1);
    EXPECT_EQ(text(C22_TAG_DATE), "20080517");
    EXPECT_EQ(text(C22_TAG_TIME), "140359");
    EXPECT_EQ(C22_GetTagInt32(reader, C22_TAG_DATE), 20080517);
    EXPECT_EQ(C22_GetTagInt32(reader, C22_TAG_TIME), 140359);
    int32_t time = -1;
    EXPECT_EQ(C22_GetTagDateTime(reader, kDateTimeOriginal, &time), 20080517);
    EXPECT_EQ(time, 140359);
    EXPECT_EQ(C22_GetTagDateTime(reader, kDateTimeOriginal, nullptr), 20080517);
    // Not tags of the file: no entry, no value.
    EXPECT_EQ(entry(C22_TAG_DATE).tag, -1);
    EXPECT_EQ(C22_GetTagUInt32(reader, C22_TAG_DATE), 0u);
    // Not a date-time text.
    time = -1;
    EXPECT_EQ(C22_GetTagDateTime(reader, kMake, &time), 0);
    EXPECT_EQ(time, 0);
}

// DateTimeOriginal texts of other lengths: the derived texts take only
// characters of the text itself.
TEST_F(ExifReader, DerivedFromShortOrOddTexts)
{
    struct Case {
        const char *text;
        const char *date, *time;
        int32_t dateTime, timeOut;
    } cases[] = {
        {"2008:05:17", "20080517", nullptr, 0, 0},
        {"2008:05:17 14", "20080517", "14", 0, 0},
        {"2008:05:17 14:03:5", "20080517", "14035", 20080517, 140305},  // 18 characters
        {"2008:05:", nullptr, nullptr, 0, 0},                            // not longer than 8
        {"0000:00:00 12:00:00", "00000000", "120000", 0, 0},             // date 0: no time
        {"2008:05:1x 14:0y:59", "2008051x", "140y59", 20080501, 140059},  // numbers end at a non-digit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Tiff t(false);
        t.directory(kFirst, {{kDateTimeOriginal, C22_ASCII, static_cast<uint32_t>(std::strlen(c.text) + 1)}});
        t.w.u32(t.field(kFirst, 0), 100);
        t.w.text(t.at(100), c.text);
        t.w.u8(t.at(100) + std::strlen(c.text), 0);
        t.w.text(t.at(100) + std::strlen(c.text) + 1, "12345678901234567890");  // not part of the text
        ASSERT_EQ(scan("d.tif", t.bytes()), 1);
        EXPECT_EQ(text(C22_TAG_DATE), c.date ? c.date : "(null)");
        EXPECT_EQ(text(C22_TAG_TIME), c.time ? c.time : "(null)");
        int32_t time = -1;
        EXPECT_EQ(C22_GetTagDateTime(reader, kDateTimeOriginal, &time), c.dateTime);
        EXPECT_EQ(time, c.timeOut);
    }
    // No DateTimeOriginal at all.
    ASSERT_EQ(scan("p.jpg", jpeg(0xE0)), 0);
    EXPECT_EQ(C22_GetTagStr(reader, C22_TAG_DATE), nullptr);
    EXPECT_EQ(C22_GetTagInt32(reader, C22_TAG_TIME), 0);
}

// Values beyond the loaded bytes are not there: beyond byte 16383 of a long
// file, and beyond the end of a short one.
TEST_F(ExifReader, ValuesBeyondTheLoadedBytes)
{
    Tiff t(false);
    t.directory(kFirst, {{1, C22_UNDEFINED, 8}, {2, C22_UNDEFINED, 8}, {3, C22_LONG, 2}, {4, C22_ASCII, 40},
                         {5, C22_LONG, 2}});
    t.w.u32(t.field(kFirst, 0), 16376);  // the last 8 loaded bytes
    t.w.u32(t.field(kFirst, 1), 16384);  // the first byte not loaded
    t.w.u32(t.field(kFirst, 2), 17000);
    t.w.u32(t.field(kFirst, 3), 16380);  // a text running past the loaded bytes
    t.w.u32(t.field(kFirst, 4), 16383);  // the first value begins loaded but does not end so
    t.w.u32(16376, 0xA1B2C3D4);
    t.w.text(16380, "abcdefgh");
    t.w.u32(17000, 77);
    t.w.grow(20000);
    ASSERT_EQ(scan("long.tif", t.bytes()), 1);
    EXPECT_EQ(entry(1).data, static_cast<uint8_t *>(C22_GetTagPtr(reader, 4)) - 4);
    EXPECT_EQ(entry(1).value, 0xD4u);
    ExifEntry past = entry(2);
    EXPECT_EQ(past.tag, 2);
    EXPECT_EQ(past.valueOffset, 16384u);
    EXPECT_EQ(past.data, nullptr);
    EXPECT_EQ(entry(3).data, nullptr);
    EXPECT_EQ(entry(3).value, 0u);
    EXPECT_EQ(text(4), "abcd");  // ends where the loaded bytes end
    ExifEntry split = entry(5);
    EXPECT_NE(split.data, nullptr);
    EXPECT_EQ(split.value, 0u);

    // A short file: offsets between its end and byte 16383 lead nowhere.
    Tiff s(false);
    s.directory(kFirst, {{1, C22_LONG, 2}, {2, C22_ASCII, 10}});
    s.w.u32(s.field(kFirst, 0), 1000);
    s.w.u32(s.field(kFirst, 1), 40);
    s.w.grow(40);
    ASSERT_EQ(scan("short.tif", s.bytes()), 1);
    EXPECT_EQ(entry(1).tag, 1);
    EXPECT_EQ(entry(1).data, nullptr);
    EXPECT_EQ(entry(2).data, nullptr);
    EXPECT_EQ(entry(2).text, nullptr);
}

// Damaged headers and directories give nothing, whatever their numbers say.
TEST_F(ExifReader, DamagedFilesGiveNothing)
{
    auto damaged = [](auto change) {
        Tiff t(false);
        t.directory(kFirst, {{kWidth, C22_SHORT, 1}});
        t.w.u16(t.field(kFirst, 0), 640);
        change(t);
        return t.bytes();
    };
    struct Case {
        const char *what;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not TIFF", "PK\x03\x04 and more bytes of some other file"},
        {"header only", "II*"},
        {"not 42", damaged([](Tiff &t) { t.w.u16(2, 43); })},
        {"first directory at 0", damaged([](Tiff &t) { t.w.u32(4, 0); })},
        {"no entries", damaged([](Tiff &t) { t.w.u16(kFirst, 0); })},
        {"first directory past the end", damaged([](Tiff &t) { t.w.u32(4, 0xFFFFFFF0); })},
        {"first directory past the buffer", damaged([](Tiff &t) { t.w.u32(4, 16390); })},
        {"count past the end", damaged([](Tiff &t) { t.w.u16(kFirst, 0xFFFF); })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        scan("bad.tif", c.file);
        // Entries past the loaded bytes are no entries (not even of tag 0).
        EXPECT_EQ(entry(0).tag, -1);
        EXPECT_EQ(C22_GetTagDateTime(reader, kDateTimeOriginal, nullptr), 0);
        EXPECT_EQ(C22_GetTagStr(reader, C22_TAG_DATE), nullptr);
    }
    EXPECT_EQ(C22_GetTagUInt32(reader, kWidth), 640u);  // the last case: its entries that are there count

    EXPECT_EQ(C22_ScanFile(reader, (root.path() + "/missing.tif").c_str(), 0), 0);
    EXPECT_EQ(C22_ScanFile(reader, root.path().c_str(), 0), 0);
    EXPECT_EQ(C22_ScanFile(reader, nullptr, 0), 0);
    EXPECT_EQ(C22_ScanFile(reader, "", 0), 0);
    EXPECT_EQ(entry(kWidth).tag, -1);
}

// Every byte of the directories and header set to 0xFF in turn: offsets and
// counts that point anywhere, read under the address sanitizer.
TEST_F(ExifReader, CorruptedBytesStayInsideTheBuffer)
{
    std::string good = picture(true);
    for (size_t i = 0; i < kValues; ++i) {
        std::string file = good;
        file[i] = '\xFF';
        scan("c.tif", file);
        for (int32_t tag : std::initializer_list<int32_t>{0, kWidth, kMake, kDateTimeOriginal, kExposureBias, kOffsetBytes, 0xFFFF}) {
            ExifEntry e = entry(tag);
            if (e.text) {
                EXPECT_LE(std::strlen(e.text), file.size());
            }
        }
        C22_GetTagStr(reader, C22_TAG_DATE);
        C22_GetTagStr(reader, C22_TAG_TIME);
        C22_GetTagDateTime(reader, kDateTimeOriginal, nullptr);
    }
}

TEST_F(ExifReader, UpdateWritesChangedValuesBack)
{
    std::string file = picture(false);
    file.resize(20000, '\x11');  // a tail past the loaded bytes
    file[19999] = '\x22';
    std::string path = write("u.tif", file);
    ASSERT_EQ(C22_ScanFile(reader, path.c_str(), 0), 1);
    auto *width = static_cast<uint8_t *>(C22_GetTagPtr(reader, kWidth));
    ASSERT_NE(width, nullptr);
    width[0] = 0x20;  // 640 -> 800
    width[1] = 0x03;
    EXPECT_EQ(C22_UpdateFile(reader, path.c_str()), 16384);

    std::string written = tavro::test::readFile(path);
    ASSERT_EQ(written.size(), file.size());  // not truncated
    EXPECT_EQ(written.substr(16384), file.substr(16384));
    ASSERT_EQ(C22_ScanFile(reader, path.c_str(), 0), 1);
    EXPECT_EQ(C22_GetTagUInt32(reader, kWidth), 800u);

    // A short file is written as long as it was loaded; a read-only file not at all.
    std::string small = write("s.tif", picture(true));
    ASSERT_EQ(C22_ScanFile(reader, small.c_str(), 0), 1);
    EXPECT_EQ(C22_UpdateFile(reader, small.c_str()), static_cast<int32_t>(picture(true).size()));
    EXPECT_EQ(tavro::test::readFile(small), picture(true));
    ::chmod(small.c_str(), 0444);
    static_cast<uint8_t *>(C22_GetTagPtr(reader, kWidth))[1] = 0;
    EXPECT_EQ(C22_UpdateFile(reader, small.c_str()), 0);
    EXPECT_EQ(tavro::test::readFile(small), picture(true));
    EXPECT_EQ(C22_UpdateFile(reader, nullptr), 0);

    // Nothing loaded: nothing written.
    C22_ScanFile(reader, (root.path() + "/missing.tif").c_str(), 0);
    EXPECT_EQ(C22_UpdateFile(reader, path.c_str()), 0);
    EXPECT_EQ(tavro::test::readFile(path).size(), file.size());
}

TEST(ExifReaderHandles, NullAndClosedReaders)
{
    TavroExif closed = C22_Open();
    ASSERT_NE(closed, nullptr);
    C22_Close(closed);
    for (TavroExif r : {static_cast<TavroExif>(nullptr), closed}) {
        EXPECT_EQ(C22_ScanFile(r, "/etc/hostname", 0), 0);
        EXPECT_EQ(C22_UpdateFile(r, "/nowhere/x"), 0);
        EXPECT_EQ(C22_GetTagUInt32(r, 256), 0u);
        EXPECT_EQ(C22_GetTagInt32(r, C22_TAG_DATE), 0);
        EXPECT_EQ(C22_GetTagStr(r, C22_TAG_DATE), nullptr);
        EXPECT_EQ(C22_GetTagPtr(r, 256), nullptr);
        int32_t time = 5;
        EXPECT_EQ(C22_GetTagDateTime(r, 36867, &time), 0);
        EXPECT_EQ(time, 0);
        ExifEntry e;
        std::memset(&e, 0x5A, sizeof e);
        ASSERT_EQ(C22_GetTagStruct(&e, r, 256), &e);
        EXPECT_TRUE(emptyEntry(e, 0));
        C22_Close(r);
    }
    EXPECT_EQ(C22_GetTagStruct(nullptr, nullptr, 256), nullptr);
}

}  // namespace
