// The stored record block: what is written reads back, version-1 blocks in
// both forms, and damaged blocks refused whole.
#include "record/data.h"
#include "record/item_files.h"
#include "record_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace imagora {
namespace {

using test::v1Block;

// The record has one picture with data, marks, curves and times, a 3000-byte video, current index
// 1 and an RTF report, which covers the fields the round-trip tests compare.
StoredRecord sampleRecord()
{
    StoredRecord record;
    record.title = "Chest X-ray";
    record.current = 1;
    StoredItem picture;
    picture.name = "chest.jpg";
    picture.data = {1, 2, 3, 4, 5};
    picture.created = 46000.25;
    picture.written = 46000.5;
    picture.marks[0] = '4';
    // Marks are set at two separate positions, so a lost or shifted mark table shows up in the
    // comparison.
    picture.marks[12] = 10;
    picture.curves = test::curvesWithStroke();
    StoredItem video;
    video.name = "run.avi";
    video.kind = ItemKind::Video;
    video.data.assign(3000, 7);
    record.items = {picture, video};
    record.report = std::vector<uint8_t>{'{', '\\', 'r', 't', 'f', '1', ' ', 'x', '}'};
    record.reportCreated = record.reportWritten = 46001;
    return record;
}

TEST(RecordData, WrittenBlockReadsBackInBothForms)
{
    const StoredRecord record = sampleRecord();
    for (BlockForm form : {BlockForm::Database, BlockForm::File}) {
        // The file form is written with 8192 leading bytes; they count in its total but are not in
        // the returned vector. The database form has no leading bytes.
        const int64_t leading = form == BlockForm::File ? 8192 : 0;
        const std::vector<uint8_t> block = writeRecordData(record, form, leading).value();
        // recordDataSize also counts the leading bytes, so it must equal the vector's size plus
        // leading.
        EXPECT_EQ(int64_t(block.size()) + leading, recordDataSize(record, leading));
        const BlockHead head = readHead(block);
        EXPECT_EQ(head.total, int32_t(block.size() + leading));
        // The head counts three items: the picture, the video and the report, which is stored as
        // an item after them.
        EXPECT_EQ(head.count, 3);
        EXPECT_EQ(head.versionText, "2.0.0.0");

        const ReadResult read = readRecordData(block, form);
        ASSERT_EQ(read.status, ReadResult::Ok) << read.problem;
        const StoredRecord &back = read.record;
        // Only the database form keeps the title; the file form reads back an empty one because
        // its title field holds fixed text.
        EXPECT_EQ(back.title, form == BlockForm::Database ? "Chest X-ray" : "");
        EXPECT_EQ(back.current, 1);
        ASSERT_EQ(back.items.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(back.items[i].name, record.items[i].name);
            EXPECT_EQ(back.items[i].kind, record.items[i].kind);
            EXPECT_EQ(back.items[i].data, record.items[i].data);
            EXPECT_EQ(back.items[i].marks, record.items[i].marks);
            EXPECT_EQ(back.items[i].curves, record.items[i].curves);
            EXPECT_EQ(back.items[i].written, record.items[i].written);
        }
        EXPECT_EQ(back.report, record.report);
    }
    // The file form carries its fixed title text in place of the name.
    const std::vector<uint8_t> file = writeRecordData(record, BlockForm::File, 8192).value();
    // Read as a C string from byte 53 of the file form, the title field holds the fixed text.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(file.data()) + 53), "Poznamky celkove");
}

// The block is written from pieces that view the items' bytes and read into
// views of the block: no item is copied either way, and the pieces joined
// are the block.
TEST(RecordData, PiecesAndReadItemsAreViewsWithoutCopies)
{
    StoredRecord record = sampleRecord();
    StoredItem empty;
    empty.name = "empty.bmp";
    // An item with no data is inserted at position 1 to check that it adds no empty piece, since
    // every piece is expected to be non-empty.
    record.items.insert(record.items.begin() + 1, empty);
    const std::optional<RecordPieces> pieces = recordPieces(record, BlockForm::Database);
    ASSERT_TRUE(pieces);
    std::vector<uint8_t> joined;
    std::vector<const uint8_t *> starts;
    for (std::span<const uint8_t> piece : pieces->pieces) {
        EXPECT_FALSE(piece.empty());
        joined.insert(joined.end(), piece.begin(), piece.end());
        starts.push_back(piece.data());
    }
    EXPECT_EQ(joined, writeRecordData(record, BlockForm::Database).value());
    for (const StoredItem &item : record.items) {
        if (!item.data.empty()) {
            // This checks pointer identity: each non-empty item's bytes must start a piece, which
            // shows the writer points at the bytes and does not copy them.
            EXPECT_NE(std::find(starts.begin(), starts.end(), item.data.data()), starts.end()) << item.name;
        }
    }

    auto block = std::make_shared<const std::vector<uint8_t>>(joined);
    // Passing the shared block as owner lets the read build items that point into it instead of
    // holding their own copies.
    ReadResult read = readRecordData(*block, BlockForm::Database, block);
    ASSERT_EQ(read.status, ReadResult::Ok) << read.problem;
    ASSERT_EQ(read.record.items.size(), 3u);
    const uint8_t *begin = block->data(), *end = begin + block->size();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.record.items[i].data, record.items[i].data);
        if (!record.items[i].data.empty()) {
            // Each item that has data must start inside the block's address range.
            EXPECT_TRUE(read.record.items[i].data.data() >= begin && read.record.items[i].data.data() < end) << i;
        }
    }
    // The views keep the block: an item outlives the read and the caller's
    // handle.
    const StoredItem kept = read.record.items[2];
    read = {};
    // After the read result and the caller's pointer are dropped, the kept item's view is the only
    // owner left, and its data must still compare equal.
    block.reset();
    EXPECT_EQ(kept.data, record.items[2].data);
}

TEST(RecordData, VersionOneHasItsGapOnlyInTheDatabase)
{
    const std::vector<uint8_t> picture = {9, 8, 7, 6};
    for (BlockForm form : {BlockForm::Database, BlockForm::File}) {
        // v1Block builds a version-1 block in the given form; only the database form carries the
        // gap.
        const std::vector<uint8_t> block = v1Block("old.bmp", picture, form);
        const ReadResult read = readRecordData(block, form);
        ASSERT_EQ(read.status, ReadResult::Ok) << read.problem;
        EXPECT_EQ(read.version, 1);
        ASSERT_EQ(read.record.items.size(), 1u);
        EXPECT_EQ(read.record.items[0].data, picture);
        // Version 1 stores no marks or curves for an item, so the read fills in a mark table
        // starting with '0' and empty curves.
        EXPECT_EQ(read.record.items[0].marks[0], '0');
        EXPECT_EQ(read.record.items[0].curves, emptyCurves());
        ASSERT_TRUE(read.record.report);
        EXPECT_EQ(std::string(read.record.report->begin(), read.record.report->end()), "{\\rtf1 v1}");
        // Read in the other form, the gap lands in the data: damaged, never
        // a picture with shifted bytes.
        const BlockForm other = form == BlockForm::Database ? BlockForm::File : BlockForm::Database;
        const ReadResult wrong = readRecordData(block, other);
        EXPECT_FALSE(wrong.status == ReadResult::Ok && !wrong.record.items.empty() &&
                     wrong.record.items[0].data == picture);
    }
}

// Writes `value` at `at` of a copy of `block`.
std::vector<uint8_t> patched(std::vector<uint8_t> block, size_t at, int32_t value)
{
    // Four bytes of a host-order int32 overwrite the field; the block must hold at least at + 4
    // bytes.
    std::memcpy(block.data() + at, &value, 4);
    return block;
}

std::vector<uint8_t> withName(std::vector<uint8_t> block, size_t item, std::string_view name, bool terminate = true)
{
    // The name field starts 32 bytes into the item header at offset `item`. It is first cleared to
    // zeros, or filled with 'x' so no terminator remains, and then the name is copied over its
    // start.
    uint8_t *field = block.data() + item + 32;
    std::memset(field, terminate ? 0 : 'x', kNameField);
    std::memcpy(field, name.data(), name.size());
    return block;
}

TEST(RecordData, DamagedBlocksAreRefusedWhole)
{
    const std::vector<uint8_t> good = writeRecordData(sampleRecord(), BlockForm::Database).value();
    // first is the offset of the first item header, right after the block header; that item's
    // data-size field is 4 bytes in.
    const size_t first = kBlockHeaderSize;
    std::vector<uint8_t> badSignature = good;
    badSignature[0] = 'X';
    std::vector<uint8_t> version3 = good;
    // Byte 33 is set to 3 as the version, a value the reader does not know.
    version3[33] = 3;
    // Each case changes one thing. Offsets 37, 41 and 49 are the header-size, count and total
    // fields, as the labels name them. The count 4 runs past the two items plus the report, and a
    // 1000-byte cut is too short for the header, so it reads as no record rather than damaged.
    struct Case {
        const char *what;
        std::vector<uint8_t> block;
        ReadResult::Status status;
    } cases[] = {
        {"wrong signature", badSignature, ReadResult::NoRecord},
        {"shorter than its header", std::vector<uint8_t>(good.begin(), good.begin() + 1000), ReadResult::NoRecord},
        {"version 3", version3, ReadResult::UnknownVersion},
        {"header size", patched(good, 37, 1077), ReadResult::Damaged},
        {"negative count", patched(good, 41, -1), ReadResult::Damaged},
        {"huge count", patched(good, 41, std::numeric_limits<int32_t>::max()), ReadResult::Damaged},
        {"count past the items", patched(good, 41, 4), ReadResult::Damaged},
        {"total past the block", patched(good, 49, int32_t(good.size() + 1)), ReadResult::Damaged},
        {"negative total", patched(good, 49, -5), ReadResult::Damaged},
        {"negative data size", patched(good, first + 4, -1), ReadResult::Damaged},
        {"data size past the block", patched(good, first + 4, int32_t(good.size())), ReadResult::Damaged},
        {"huge data size", patched(good, first + 4, std::numeric_limits<int32_t>::max()), ReadResult::Damaged},
        {"cut in the last item", std::vector<uint8_t>(good.begin(), good.end() - 3), ReadResult::Damaged},
    };
    for (const Case &c : cases) {
        const ReadResult read = readRecordData(c.block, BlockForm::Database);
        EXPECT_EQ(read.status, c.status) << c.what;
        // A refused block yields neither items nor a report, so nothing partial is handed back.
        EXPECT_TRUE(read.record.items.empty() && !read.record.report) << c.what;
    }
    // Every cut of a good block is read or refused, never read wrong.
    for (size_t size = 0; size < good.size(); size += 97) {
        const ReadResult read = readRecordData(std::span(good.data(), size), BlockForm::File);
        EXPECT_NE(read.status, ReadResult::Ok) << size;
    }
}

TEST(RecordData, NamesThatCannotBeFilesAreSkipped)
{
    StoredRecord record = sampleRecord();
    // Two more copies of the picture give four items, three of them named chest.jpg, so the
    // unpatched block already has repeated names.
    record.items.push_back(record.items[0]);
    record.items.push_back(record.items[0]);
    std::vector<uint8_t> block = writeRecordData(record, BlockForm::Database).value();
    // Each item header follows the previous header plus its data: 5 bytes for the picture and 3000
    // for the video.
    const size_t second = kBlockHeaderSize + kItemHeaderSize + 5;
    const size_t third = second + kItemHeaderSize + 3000;
    const size_t fourth = third + kItemHeaderSize + 5;
    // In the unpatched block the copies at third and fourth repeat chest.jpg, so 2 of 4 are kept.
    // Renaming third to ok1.jpg leaves one bad name at fourth, so 3 are kept. In the backslash
    // case the video's name is bad and fourth still repeats the first item, so 2 are kept.
    struct Case {
        const char *what;
        std::vector<uint8_t> block;
        size_t kept;
    } cases[] = {
        {"repeated name", block, 2},
        {"a separator", withName(withName(block, third, "ok1.jpg"), fourth, "../../etc/x.jpg"), 3},
        {"dot dot", withName(withName(block, third, "ok1.jpg"), fourth, ".."), 3},
        {"empty", withName(withName(block, third, "ok1.jpg"), fourth, ""), 3},
        {"no terminator", withName(withName(block, third, "ok1.jpg"), fourth, "a.jpg", false), 3},
        {"unknown extension", withName(withName(block, third, "ok1.jpg"), fourth, "notes.txt"), 3},
        {"backslash", withName(withName(block, third, "ok1.jpg"), second, "a\\b.avi"), 2},
    };
    for (const Case &c : cases) {
        const ReadResult read = readRecordData(c.block, BlockForm::Database);
        ASSERT_EQ(read.status, ReadResult::Ok) << c.what;
        EXPECT_EQ(read.record.items.size(), c.kept) << c.what;
        // Each item that is not kept appears in skipped, so kept plus skipped is the four items
        // written.
        EXPECT_EQ(read.skipped.size(), 4 - c.kept) << c.what;
        // Skipping items does not drop the report that follows them.
        EXPECT_TRUE(read.record.report) << c.what;
    }
}

// ---- Measurements ----

StoredRecord measuredRecord()
{
    StoredRecord record = sampleRecord();
    // Item 0 gets two measurements and item 1 gets one, three entries in all; unused points are
    // left default.
    record.items[0].measures = {
        {MeasureKind::Distance, 0x0000FF, {QPoint(10, 20), QPoint(70, 20), {}, {}}},
        {MeasureKind::LineAngle, 0x00FF00, {QPoint(1, 2), QPoint(3, 4), QPoint(-5, 6), QPoint(7, -8)}},
    };
    record.items[1].measures = {{MeasureKind::EllipseRegion, 0x00FFFF, {QPoint(30, 40), QPoint(49, 59), {}, {}}}};
    return record;
}

// Measurements ride after the report item: an older reader, which stops
// after the counted items, finds every byte it reads where it was; only the
// total grows. A record without measurements is the block it always was.
TEST(RecordData, MeasurementsFollowTheReportItemAndReadBack)
{
    const StoredRecord plain = sampleRecord();
    const StoredRecord measured = measuredRecord();
    for (BlockForm form : {BlockForm::Database, BlockForm::File}) {
        const std::vector<uint8_t> before = writeRecordData(plain, form).value();
        const std::vector<uint8_t> block = writeRecordData(measured, form).value();
        EXPECT_EQ(int64_t(block.size()), recordDataSize(measured));
        // The measurement part adds a 24-byte head and 44 bytes per entry: 24 + 3 * 44 = 156 bytes
        // after the plain block.
        EXPECT_EQ(block.size(), before.size() + 24 + 3 * 44);
        EXPECT_EQ(readHead(block).total, int32_t(block.size()));
        // When cut to the plain block's length and given the plain total at offset 49, the
        // measured block equals the plain one byte for byte.
        EXPECT_EQ(patched(std::vector<uint8_t>(block.begin(), block.begin() + long(before.size())), 49,
                          int32_t(before.size())),
                  before);

        const ReadResult read = readRecordData(block, form);
        ASSERT_EQ(read.status, ReadResult::Ok) << read.problem;
        ASSERT_EQ(read.record.items.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(read.record.items[i].measures, measured.items[i].measures) << i;
        EXPECT_EQ(read.record.report, measured.report);
        // Without measurements nothing follows the report.
        const ReadResult old = readRecordData(before, form);
        ASSERT_EQ(old.status, ReadResult::Ok);
        EXPECT_TRUE(old.record.items[0].measures.empty());
    }
    // Bytes after the items that are no measurement part are left alone.
    std::vector<uint8_t> trailing = writeRecordData(plain, BlockForm::Database).value();
    // Forty 0xAB bytes, with the total raised to cover them, are not a measurement part and must
    // not make the block damaged.
    trailing.resize(trailing.size() + 40, 0xAB);
    trailing = patched(trailing, 49, int32_t(trailing.size()));
    EXPECT_EQ(readRecordData(trailing, BlockForm::Database).status, ReadResult::Ok);
}

TEST(RecordData, AnUnsoundMeasurementPartRefusesTheBlock)
{
    const std::vector<uint8_t> good = writeRecordData(measuredRecord(), BlockForm::Database).value();
    // The part is the last 156 bytes, and entry is its first entry after the 24-byte head. As the
    // case labels name them, entry offsets 0, 4 and 12 are the item index, the kind and a point
    // coordinate, and head offsets 16 and 20 are the part version and the entry count.
    const size_t part = good.size() - 24 - 3 * 44;
    const size_t entry = part + 24;
    std::vector<uint8_t> unknownKind = good;
    unknownKind[entry + 4] = 9;
    // Cutting 10 bytes and resetting the total leaves the last entry incomplete while the total
    // still matches the block.
    std::vector<uint8_t> cut(good.begin(), good.end() - 10);
    cut = patched(cut, 49, int32_t(cut.size()));
    const struct {
        const char *what;
        std::vector<uint8_t> block;
    } cases[] = {
        {"unknown kind", unknownKind},
        {"item past the items", patched(good, entry, 3)},
        {"the report item", patched(good, entry, 2)},
        {"negative item", patched(good, entry, -1)},
        {"point far outside", patched(good, entry + 12, 1 << 25)},
        {"count past the block", patched(good, part + 20, 4)},
        {"negative count", patched(good, part + 20, -1)},
        {"part version 2", patched(good, part + 16, 2)},
        {"cut in an entry", cut},
    };
    for (const auto &c : cases) {
        const ReadResult read = readRecordData(c.block, BlockForm::Database);
        EXPECT_EQ(read.status, ReadResult::Damaged) << c.what;
        EXPECT_TRUE(read.record.items.empty()) << c.what;
    }
    // More than an item may hold.
    StoredRecord many = sampleRecord();
    // kMostMeasurements + 1 on one item is refused as damaged, and one fewer reads Ok, so the
    // limit includes kMostMeasurements.
    many.items[0].measures.assign(kMostMeasurements + 1, Measurement{});
    EXPECT_EQ(readRecordData(writeRecordData(many, BlockForm::File).value(), BlockForm::File).status,
              ReadResult::Damaged);
    many.items[0].measures.pop_back();
    EXPECT_EQ(readRecordData(writeRecordData(many, BlockForm::File).value(), BlockForm::File).status, ReadResult::Ok);
}

// The measurements of an item skipped for its name go with it; the next
// item keeps its own.
TEST(RecordData, MeasurementsOfASkippedItemGoWithIt)
{
    StoredRecord record = measuredRecord();
    std::vector<uint8_t> block = writeRecordData(record, BlockForm::Database).value();
    // A name with a separator makes the first item skipped; its two measurements must not move
    // onto the video, which keeps its single one.
    block = withName(block, kBlockHeaderSize, "../x.jpg");
    const ReadResult read = readRecordData(block, BlockForm::Database);
    ASSERT_EQ(read.status, ReadResult::Ok) << read.problem;
    ASSERT_EQ(read.record.items.size(), 1u);
    EXPECT_EQ(read.record.items[0].name, "run.avi");
    EXPECT_EQ(read.record.items[0].measures, record.items[1].measures);
}

TEST(RecordData, UnsoundCurveBlocksAreResetAndFullOnesKept)
{
    for (int32_t used : {-1, 513, 100000}) {
        StoredRecord record = sampleRecord();
        // The used count at byte 4 of the curves block is given values the reader does not accept;
        // each reads back as empty curves instead of refusing the record.
        std::memcpy(record.items[0].curves.data() + 4, &used, 4);
        const ReadResult read = readRecordData(writeRecordData(record, BlockForm::Database).value(), BlockForm::Database);
        EXPECT_EQ(read.record.items[0].curves, emptyCurves()) << used;
    }
    const ReadResult read = readRecordData(writeRecordData(sampleRecord(), BlockForm::Database).value(),
                                           BlockForm::Database);
    EXPECT_EQ(read.record.items[0].curves, test::curvesWithStroke());
    StoredRecord full = sampleRecord();
    const int32_t used = 512;
    // A used count of 512 is kept as written, while 513 above was reset, so 512 is the largest
    // count accepted.
    std::memcpy(full.items[0].curves.data() + 4, &used, 4);
    EXPECT_EQ(readRecordData(writeRecordData(full, BlockForm::Database).value(), BlockForm::Database)
                  .record.items[0].curves,
              full.items[0].curves);
}

TEST(RecordData, ARecordPastTheLargestBlockIsRefused)
{
    StoredRecord record = sampleRecord();
    // With leading near INT32_MAX the total would not fit the 32-bit total field, so no block is
    // produced; with 8192 it fits.
    EXPECT_FALSE(writeRecordData(record, BlockForm::File, std::numeric_limits<int32_t>::max() - 100));
    EXPECT_TRUE(writeRecordData(record, BlockForm::File, 8192));
}

TEST(Items, KindsAndNames)
{
    // Extensions match regardless of case and only the last one counts, so "k.jpg.txt" has no
    // known kind; a bare "jpg" with no dot has no kind either.
    constexpr auto picture = ItemKind::Picture, metafile = ItemKind::Metafile;
    const struct {
        const char *name;
        std::optional<ItemKind> kind;
    } kinds[] = {{"a.JPG", picture}, {"a.jpeg", picture}, {"b.Bmp", picture}, {"c.wmf", metafile}, {"d.emf", metafile},
                 {"e.ppm", picture}, {"f.avi", ItemKind::Video}, {"g.ASF", ItemKind::Video}, {"h.rtf", ItemKind::Document},
                 {"i.png", picture}, {"i.Tif", picture}, {"i.tiff", picture}, {"i.gif", std::nullopt}, {"jpg", std::nullopt},
                 {"k.jpg.txt", std::nullopt}};
    for (const auto &t : kinds)
        EXPECT_EQ(itemKind(t.name), t.kind) << t.name;
    // Empty names, dot names, either separator and a control character are refused, as is a
    // 261-character name. Leading dots before a real name and non-ASCII letters are allowed.
    for (const char *bad : {"", ".", "..", "a/b.jpg", "a\\b.jpg", "tab\t.jpg"})
        EXPECT_FALSE(safeItemName(bad)) << bad;
    EXPECT_FALSE(safeItemName(std::string(261, 'a')));
    for (const char *good : {"..a.jpg", "20261213(1).bmp", "snímek 1.jpg"})
        EXPECT_TRUE(safeItemName(good)) << good;
}

// The type byte of an item header is written from the item's kind; reading,
// the kind comes from the name and the content whatever the byte says, as
// records have always been read.
TEST(RecordData, TheTypeByteIsWrittenFromTheKindAndTheKindReadFromNameAndContent)
{
    std::vector<uint8_t> dicom(200, 0);
    // The bytes "DICM" at offset 128 mark the content as DICOM. As the cases show, this overrides
    // picture and metafile names but not video or document ones.
    std::memcpy(dicom.data() + 128, "DICM", 4);
    const std::vector<uint8_t> plain = {1, 2, 3, 4};
    const struct {
        const char *name;
        const std::vector<uint8_t> &content;
        ItemKind kind;
        char byte;
    } cases[] = {
        {"a.jpg", plain, ItemKind::Picture, '1'},       {"b.emf", plain, ItemKind::Metafile, '1'},
        {"IM0001", dicom, ItemKind::Dicom, '1'},        {"c.jpg", dicom, ItemKind::Dicom, '1'},
        {"d.wmf", dicom, ItemKind::Dicom, '1'},         {"run.avi", plain, ItemKind::Video, '2'},
        {"run2.avi", dicom, ItemKind::Video, '2'},      {"note.rtf", plain, ItemKind::Document, '4'},
        {"note2.rtf", dicom, ItemKind::Document, '4'},
    };
    // The type byte is 8 bytes into the first item header.
    constexpr size_t typeAt = kBlockHeaderSize + 8;
    for (const auto &c : cases) {
        StoredRecord record;
        StoredItem item;
        item.name = c.name;
        item.kind = c.kind;
        item.data.assign(c.content.begin(), c.content.end());
        record.items.push_back(item);
        std::vector<uint8_t> block = writeRecordData(record, BlockForm::Database).value();
        EXPECT_EQ(char(block[typeAt]), c.byte) << c.name;
        // Any byte but the report's reads as the name and content say.
        for (uint8_t byte : {uint8_t(c.byte), uint8_t('1'), uint8_t('2'), uint8_t('4'), uint8_t('7'), uint8_t(0xFF)}) {
            block[typeAt] = byte;
            const ReadResult read = readRecordData(block, BlockForm::Database);
            ASSERT_EQ(read.status, ReadResult::Ok) << c.name;
            ASSERT_EQ(read.record.items.size(), 1u) << c.name << " byte " << int(byte);
            EXPECT_EQ(read.record.items[0].kind, c.kind) << c.name << " byte " << int(byte);
        }
    }
    // A name of no known kind without DICOM content is left out.
    StoredRecord unknown;
    unknown.items.resize(1);
    unknown.items[0].name = "IM0002";
    unknown.items[0].data.assign(plain.begin(), plain.end());
    // IM0002 has no extension and plain content, so the item is left out and listed once in
    // skipped.
    const ReadResult read = readRecordData(writeRecordData(unknown, BlockForm::Database).value(), BlockForm::Database);
    EXPECT_TRUE(read.record.items.empty());
    EXPECT_EQ(read.skipped.size(), 1u);
}

TEST(Items, DayCountsKeepTheWallClock)
{
    const QDateTime time(QDate(2026, 12, 13), QTime(10, 15, 30));
    // Converting a wall-clock time to a day count and back returns the same QDateTime.
    EXPECT_EQ(fromDayCount(toDayCount(time)), time);
    // Noon of the count's zero day gives 0.5, the fraction of that day that has passed.
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1899, 12, 30), QTime(12, 0))), 0.5);
    for (double bad : {-1.0, 1e300, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(fromDayCount(bad).isValid()) << bad;
}

}  // namespace
}  // namespace imagora
