/*
 * Reads and writes a record's binary block. The block has a header with signature, version, item
 * count, current item and total size, then one item header and its data per item, the report as an
 * item of type '0', and an optional measurement part after it. readRecordData checks every size
 * against the block before taking a span, skips items whose name cannot be a file, and maps each
 * item header to its record item so that measurements can name items by header index. recordPieces
 * writes version 2 headers into one buffer and returns spans interleaving them with the items' own
 * data; writeRecordData joins those spans.
 */
#include "record/data.h"

#include "record/item_files.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

namespace imagora {

namespace {

// Compared including its terminating zero; the four version bytes follow at kSignatureField.
constexpr char kSignature[] = "Tavro General Picture Viewer";
constexpr int kSignatureField = 33;
// Texts written into the block title and the item headers' notes. A file block's title is always
// kFileTitle; a database block keeps the record's own title.
constexpr char kFileTitle[] = "Poznamky celkove";
constexpr char kFileNotes[] = "Poznamky souboru";
constexpr char kReportNotes[] = "Poznamky editoru";

// The type byte of the report item.
constexpr char kReportType = '0';

// The type byte of an item of `kind`.
char storedType(ItemKind kind)
{
    // Picture, metafile and DICOM share one type byte; the reader tells them apart again from name
    // and data (itemKind).
    switch (kind) {
    case ItemKind::Picture:
    case ItemKind::Metafile:
    case ItemKind::Dicom:
        return '1';
    case ItemKind::Video:
        return '2';
    case ItemKind::Document:
        return '4';
    }
    return '1';
}

// The layout of the view field written now; 0 means no view.
constexpr uint8_t kViewLayout = 1;

// Item header offsets.
constexpr size_t kDataSizeAt = 4, kTypeAt = 8, kViewLayoutAt = 9, kViewAt = 10, kCreatedAt = 16, kWrittenAt = 24, kNameAt = 32,
                 kMarksAt = 296, kCurvesAt = 520, kNotesAt = 4616, kNotesAtV1 = 520;

int32_t getInt(std::span<const uint8_t> b, size_t at)
{
    // Little-endian: the byte at at+3 is shifted in first and ends up highest, so 01 00 00 00
    // reads as 1. The unsigned result is cast to signed, so FF FF FF FF reads as -1.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | b[at + size_t(i)];
    return static_cast<int32_t>(v);
}

double getDouble(std::span<const uint8_t> b, size_t at)
{
    // Eight little-endian bytes taken as the double's bit pattern through memcpy.
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[at + size_t(i)];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void putInt(std::vector<uint8_t> &b, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
}

void putDouble(std::vector<uint8_t> &b, size_t at, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        b[at + size_t(i)] = static_cast<uint8_t>(bits >> (8 * i));
}

void putText(std::vector<uint8_t> &b, size_t at, std::string_view text, size_t field)
{
    // Copies at most field − 1 bytes and writes no terminator. The zero after the text comes from
    // resize, which fills new bytes with zeros.
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), field - 1));
}

// A zero-terminated text inside `field` bytes; nothing when the terminator
// is missing.
std::optional<std::string> getText(std::span<const uint8_t> b, size_t at, size_t field)
{
    const uint8_t *begin = b.data() + at;
    // memchr looks only inside the field, so a field with no zero is refused instead of read past.
    const void *zero = std::memchr(begin, 0, field);
    if (!zero)
        return std::nullopt;
    return std::string(reinterpret_cast<const char *>(begin), static_cast<const uint8_t *>(zero) - begin);
}

// A curve block keeps its points only when its header pair is sound; a
// count of 512 is a full block.
void checkCurves(CurveBlock &curves)
{
    std::span<const uint8_t> b(curves);
    // The pair must be x = -2 and y in 0..512. Anything else is replaced by emptyCurves, whose
    // pair is (-2, 1).
    const int32_t x = getInt(b, 0), y = getInt(b, 4);
    if (x != -2 || y < 0 || y > 512)
        curves = emptyCurves();
}

// ---- Measurement part ----
constexpr char kMeasureSignature[] = "Tavro Measures";
// Part layout: a 16-byte signature field, the version at 16, the count at 20, then 44-byte
// entries. Each entry holds the item header index at 0, the kind byte at 4, the colour at 8, and
// point pairs from 12 at 8 bytes each.
constexpr size_t kMeasureSignatureField = 16, kMeasureHead = 24, kMeasureEntry = 44;
constexpr int32_t kMeasureVersion = 1;
constexpr int32_t kMostCoordinate = 1 << 24;
constexpr int kReportEntry = -2;

size_t measureCount(const StoredRecord &record)
{
    size_t n = 0;
    for (const StoredItem &item : record.items)
        n += item.measures.size();
    return n;
}

size_t measurePartSize(const StoredRecord &record)
{
    const size_t n = measureCount(record);
    // A record without measurements writes no part, so its block ends with the report's data.
    return n == 0 ? 0 : kMeasureHead + n * kMeasureEntry;
}

void putMeasurePart(std::vector<uint8_t> &b, const StoredRecord &record)
{
    const size_t n = measureCount(record);
    if (n == 0)
        return;
    // Appended after the report header. The index written is the item's position in record.items,
    // which equals its header index because the writer puts every item first in order.
    size_t at = b.size();
    b.resize(at + kMeasureHead + n * kMeasureEntry);
    // The signature goes in with its zero; the rest of the 16-byte field is still zero from
    // resize.
    std::memcpy(b.data() + at, kMeasureSignature, sizeof kMeasureSignature);
    putInt(b, at + 16, kMeasureVersion);
    putInt(b, at + 20, int32_t(n));
    at += kMeasureHead;
    for (size_t i = 0; i < record.items.size(); ++i)
        for (const Measurement &m : record.items[i].measures) {
            putInt(b, at, int32_t(i));
            b[at + 4] = uint8_t(m.kind);
            putInt(b, at + 8, int32_t(m.colour));
            for (int k = 0; k < measurePoints(m.kind); ++k) {
                putInt(b, at + 12 + size_t(8 * k), m.points[size_t(k)].x());
                putInt(b, at + 16 + size_t(8 * k), m.points[size_t(k)].y());
            }
            at += kMeasureEntry;
        }
}

// The measurements of the part at the front of `tail` into the items:
// `kept[i]` is the record's item of the block's item header i, -1 for a
// skipped one, kReportEntry for the report item. Empty when all is well (or there is no
// part), else what is wrong.
std::string takeMeasurePart(std::span<const uint8_t> tail, const std::vector<int> &kept, StoredRecord &record)
{
    // Bytes that do not start with the signature are not taken as a part and are ignored without
    // an error.
    if (tail.size() < kMeasureSignatureField ||
        std::memcmp(tail.data(), kMeasureSignature, sizeof kMeasureSignature) != 0)
        return {};
    if (tail.size() < kMeasureHead)
        return "measurement part is cut short";
    if (getInt(tail, 16) != kMeasureVersion)
        return "measurement part has version " + std::to_string(getInt(tail, 16));
    const int32_t count = getInt(tail, 20);
    // The count is checked against the bytes present before any entry is read, so every subspan
    // below stays inside `tail`. With 100 bytes after the head, at most 100 / 44 = 2 entries fit.
    if (count < 0 || size_t(count) > (tail.size() - kMeasureHead) / kMeasureEntry)
        return "measurement count " + std::to_string(count) + " does not fit the block";
    for (int32_t e = 0; e < count; ++e) {
        const std::span<const uint8_t> entry = tail.subspan(kMeasureHead + size_t(e) * kMeasureEntry, kMeasureEntry);
        const std::string which = "measurement " + std::to_string(e);
        const int32_t index = getInt(entry, 0);
        // Only item headers are valid targets; the report's header cannot carry measurements.
        if (index < 0 || size_t(index) >= kept.size() || kept[size_t(index)] == kReportEntry)
            return which + " names item " + std::to_string(index);
        const uint8_t kind = entry[4];
        if (kind < uint8_t(MeasureKind::Distance) || kind > uint8_t(MeasureKind::EllipseRegion))
            return which + " has kind " + std::to_string(kind);
        Measurement m;
        m.kind = MeasureKind(kind);
        m.colour = uint32_t(getInt(entry, 8));
        for (int k = 0; k < measurePoints(m.kind); ++k) {
            const int32_t x = getInt(entry, 12 + size_t(8 * k)), y = getInt(entry, 16 + size_t(8 * k));
            if (std::abs(int64_t(x)) > kMostCoordinate || std::abs(int64_t(y)) > kMostCoordinate)
                return which + " lies outside any picture";
            m.points[size_t(k)] = QPoint(x, y);
        }
        // A skipped item's measurements are checked but dropped, so they neither damage the record
        // nor land on another item.
        if (kept[size_t(index)] < 0)
            continue;
        Measurements &list = record.items[size_t(kept[size_t(index)])].measures;
        if (list.size() >= size_t(kMostMeasurements))
            return "item " + std::to_string(index) + " has more than " + std::to_string(kMostMeasurements) +
                   " measurements";
        list.push_back(m);
    }
    return {};
}

// A damaged result keeps the version text and the skip notes but drops the partly read record.
ReadResult damaged(ReadResult result, std::string problem)
{
    result.status = ReadResult::Damaged;
    result.problem = std::move(problem);
    result.record = {};
    return result;
}

}  // namespace

CurveBlock emptyCurves()
{
    // Header -2, 1 with zeros after it, a pair checkCurves accepts.
    CurveBlock curves{};
    std::vector<uint8_t> head(8);
    putInt(head, 0, -2);
    putInt(head, 4, 1);
    std::memcpy(curves.data(), head.data(), 8);
    return curves;
}

BlockHead readHead(std::span<const uint8_t> block)
{
    BlockHead head;
    // Too short for a block header: every field keeps its default, so signature is false.
    if (block.size() < size_t(kBlockHeaderSize))
        return head;
    head.signature = std::memcmp(block.data(), kSignature, sizeof kSignature) == 0;
    const uint8_t *v = block.data() + kSignatureField;
    head.versionText = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
                       std::to_string(v[3]);
    if ((v[0] == 1 || v[0] == 2) && v[1] == 0 && v[2] == 0 && v[3] == 0)
        head.version = v[0];
    head.count = getInt(block, 41);
    head.current = getInt(block, 45);
    head.total = getInt(block, 49);
    return head;
}

ReadResult readRecordData(std::span<const uint8_t> block, BlockForm form, std::shared_ptr<const void> owner)
{
    ReadResult result;
    const BlockHead head = readHead(block);
    // Without the signature the result is returned untouched, not marked Damaged.
    if (!head.signature)
        return result;
    result.versionText = head.versionText;
    if (head.version == 0) {
        result.status = ReadResult::UnknownVersion;
        return result;
    }
    result.version = head.version;
    if (getInt(block, 37) != kBlockHeaderSize)
        return damaged(std::move(result), "header size is not 1078");
    // The items end at the block's end; the stored total is checked against
    // it only in the database form, where nothing precedes the block.
    const size_t end = block.size();
    if (form == BlockForm::Database && (head.total < kBlockHeaderSize || size_t(head.total) > end))
        return damaged(std::move(result), "total size " + std::to_string(head.total) + " does not fit the block");
    const size_t headerSize = head.version == 2 ? kItemHeaderSize : kItemHeaderSizeV1;
    // Only a version 1 block in the database form has kGapV1 bytes between an item's header and
    // its data.
    const size_t gap = head.version == 1 && form == BlockForm::Database ? kGapV1 : 0;
    // A count larger than the header slots after the block header is refused before the loop, so a
    // huge count cannot run it.
    if (head.count < 0 || size_t(head.count) > (end - kBlockHeaderSize) / headerSize)
        return damaged(std::move(result), "item count " + std::to_string(head.count) + " does not fit the block");

    StoredRecord &record = result.record;
    if (form == BlockForm::Database)
        record.title = getText(block, 53, kTitleField).value_or("");
    std::set<std::string> names;
    std::vector<int> kept;  // per item header: the record's item, -1 for none
    size_t at = kBlockHeaderSize;
    for (int32_t i = 0; i < head.count; ++i) {
        // at never passes end, because each step sets it to dataAt + size and both are checked
        // against the block, so end − at cannot wrap.
        if (end - at < headerSize + gap)
            return damaged(std::move(result), "item " + std::to_string(i) + " runs past the block");
        std::span<const uint8_t> h = block.subspan(at, headerSize);
        const int32_t size = getInt(h, kDataSizeAt);
        const size_t dataAt = at + headerSize + gap;
        if (size < 0 || size_t(size) > end - dataAt)
            return damaged(std::move(result), "item " + std::to_string(i) + " has data size " + std::to_string(size));
        std::span<const uint8_t> data = block.subspan(dataAt, size_t(size));
        at = dataAt + size_t(size);
        // Every header gets an entry in kept, even a skipped one, so measurement indexes keep
        // pointing at the right header.
        kept.push_back(-1);
        if (char(h[kTypeAt]) == kReportType) {
            kept.back() = kReportEntry;
            // If several report headers appear, emplace replaces the earlier one and the last
            // wins.
            record.report.emplace(data.begin(), data.end());
            record.reportCreated = getDouble(h, kCreatedAt);
            record.reportWritten = getDouble(h, kWrittenAt);
            continue;
        }
        const std::optional<std::string> name = getText(h, kNameAt, kNameField);
        const std::optional<ItemKind> kind = name ? itemKind(*name, data) : std::nullopt;
        // Skipped when the name has no terminator, is not a safe file name, has no known kind, or
        // repeats one already taken; of two equal names the first is kept.
        if (!name || !safeItemName(*name) || !kind || !names.insert(*name).second) {
            result.skipped.push_back("item " + std::to_string(i) + " skipped: name \"" + name.value_or("?") +
                                     "\" cannot be a file of the record");
            continue;
        }
        StoredItem item;
        item.name = *name;
        item.kind = *kind;
        item.created = getDouble(h, kCreatedAt);
        item.written = getDouble(h, kWrittenAt);
        std::memcpy(item.marks.data(), h.data() + kMarksAt, kMarkTableSize);
        // Version 1 headers have no curve block, since their notes start where the curves would
        // be, so the item keeps its default curves.
        if (head.version == 2) {
            std::memcpy(item.curves.data(), h.data() + kCurvesAt, kCurveBlockSize);
            checkCurves(item.curves);
        }
        // The view byte is read only under the current layout; a byte viewOfByte does not know
        // gives a default view.
        if (h[kViewLayoutAt] == kViewLayout)
            item.view = viewOfByte(h[kViewAt]).value_or(ItemView{});
        // With an owner the item is given the span together with the owner; without one its bytes
        // are copied out of the block.
        if (owner)
            item.data = ItemBytes(owner, data);
        else
            item.data.assign(data.begin(), data.end());
        kept.back() = int(record.items.size());
        record.items.push_back(std::move(item));
    }
    // The measurement part ends where the stored total says, in the
    // database form; a file's block ends with the file.
    const size_t partEnd = form == BlockForm::Database ? size_t(head.total) : end;
    // No part when partEnd is not past the last item's data; in the database form this includes a
    // stored total that ends before `at`.
    if (partEnd > at) {
        std::string problem = takeMeasurePart(block.subspan(at, partEnd - at), kept, record);
        if (!problem.empty())
            return damaged(std::move(result), std::move(problem));
    }
    record.current = head.current;
    result.status = ReadResult::Ok;
    return result;
}

int64_t recordDataSize(const StoredRecord &record, int64_t leading)
{
    // Counts the leading bytes, the block header, the report's item header (the extra
    // kItemHeaderSize), one header plus data per item, the report and the measurement part. The
    // result is the block's total field, which is why it must fit in int32.
    int64_t total = leading + kBlockHeaderSize + kItemHeaderSize;
    for (const StoredItem &item : record.items)
        total += kItemHeaderSize + int64_t(item.data.size());
    return total + (record.report ? int64_t(record.report->size()) : 0) + int64_t(measurePartSize(record));
}

std::optional<RecordPieces> recordPieces(const StoredRecord &record, BlockForm form, int64_t leading)
{
    const int64_t total = recordDataSize(record, leading);
    // A record too large for the int32 total field cannot be written.
    if (total > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    RecordPieces out;
    std::vector<uint8_t> &block = out.headers;
    // Every header has its place before the first view is taken: the
    // buffer never moves.
    block.reserve(kBlockHeaderSize + kItemHeaderSize * (record.items.size() + 1) + measurePartSize(record));
    block.resize(kBlockHeaderSize);
    std::memcpy(block.data(), kSignature, sizeof kSignature);
    // Version byte 2; the other version bytes stay zero from resize, giving 2.0.0.0. The count
    // written next includes the report item.
    block[33] = 2;
    putInt(block, 37, kBlockHeaderSize);
    putInt(block, 41, int32_t(record.items.size() + 1));
    putInt(block, 45, record.current);
    putInt(block, 49, int32_t(total));
    putText(block, 53, form == BlockForm::Database ? std::string_view(record.title) : kFileTitle, kTitleField);

    // Headers that follow each other in the buffer make one piece.
    size_t headersTaken = 0;
    // Emits the header bytes written since the last piece as one span. It runs before each data
    // span and once at the end, so the pieces alternate header runs and item data in block order.
    auto takeHeaders = [&] {
        if (block.size() > headersTaken)
            out.pieces.emplace_back(block.data() + headersTaken, block.size() - headersTaken);
        headersTaken = block.size();
    };
    auto takeData = [&](std::span<const uint8_t> data) {
        takeHeaders();
        if (!data.empty())
            out.pieces.push_back(data);
    };
    // Appends an item header; the item's own fields go at the returned place.
    auto header = [&](char type, double created, double written, size_t size, std::string_view notes) {
        const size_t at = block.size();
        block.resize(at + kItemHeaderSize);
        putInt(block, at, kItemHeaderSize);
        putInt(block, at + kDataSizeAt, int32_t(size));
        block[at + kTypeAt] = uint8_t(type);
        putDouble(block, at + kCreatedAt, created);
        putDouble(block, at + kWrittenAt, written);
        putText(block, at + kNotesAt, notes, kTitleField);
        return at;
    };
    for (const StoredItem &item : record.items) {
        const size_t at = header(storedType(item.kind), item.created, item.written, item.data.size(), kFileNotes);
        putText(block, at + kNameAt, item.name, kNameField);
        std::memcpy(block.data() + at + kMarksAt, item.marks.data(), kMarkTableSize);
        std::memcpy(block.data() + at + kCurvesAt, item.curves.data(), kCurveBlockSize);
        // A plain view leaves both bytes zero, which the reader takes as no view.
        if (!item.view.plain()) {
            block[at + kViewLayoutAt] = kViewLayout;
            block[at + kViewAt] = viewByte(item.view);
        }
        takeData(item.data.view());
    }
    const size_t reportSize = record.report ? record.report->size() : 0;
    // The report header is always written; with no report it has size 0 and no data piece follows.
    header(kReportType, record.reportCreated, record.reportWritten, reportSize, kReportNotes);
    takeData(record.report ? std::span<const uint8_t>(*record.report) : std::span<const uint8_t>());
    // The part's resize stays within the reserved capacity, so the header spans already taken
    // remain valid.
    putMeasurePart(block, record);
    takeHeaders();
    return out;
}

std::optional<std::vector<uint8_t>> writeRecordData(const StoredRecord &record, BlockForm form, int64_t leading)
{
    const std::optional<RecordPieces> pieces = recordPieces(record, form, leading);
    if (!pieces)
        return std::nullopt;
    std::vector<uint8_t> block;
    // The total less the leading bytes is exactly the bytes of the pieces; the leading bytes count
    // in the total field but are not part of this vector.
    block.reserve(size_t(recordDataSize(record, leading) - leading));
    for (std::span<const uint8_t> piece : pieces->pieces)
        block.insert(block.end(), piece.begin(), piece.end());
    return block;
}

}  // namespace imagora
