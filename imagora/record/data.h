// The viewer's stored record: the byte block `RecordData` that goes into the
// record database (and, after a header record, into a `RecordFile`).
//
// Block layout, little-endian:
//      0  33  signature "Tavro General Picture Viewer", zero-padded
//     33   4  version bytes 2,0,0,0 (1,0,0,0 is read too)
//     37   4  header size 1078
//     41   4  item count, the report item included
//     45   4  current item when saved
//     49   4  total size (in a RecordFile with the header record in front)
//     53 1025 examination name (database) or "Poznamky celkove" (file)
//   1078      items: an item header followed by its data
//
// Item header, version 2 (5648 bytes): size 0, data size 4, type 8,
// creation time 16, last-write time 24 (days since 30.12.1899, local time,
// as a double), file name 32 (261), marks 296 (224), curves 520 (4096),
// notes 4616 (1025); in the reserved bytes after the type, the item's view
// (record/item_view.h): at 9 the layout of the view field, 1, or 0 when
// there is none; at 10 the view byte (turns in bits 0-1, mirror in bit 2).
// A record written before views had both zero and reads as plain pictures;
// an unknown layout or view byte reads as plain too. Version 1 (1552 bytes): the same up to the marks, notes
// at 520, no curves; in the database form 24 bytes follow each version-1
// item header before its data.
//
// The type byte is written from the item's kind: '1' for every picture
// (DICOM files and metafiles too), '2' video, '4' RTF document, '0' the
// report item. Reading, only the report's '0' is taken from it; an item's
// kind comes from its name and content, as records have always been read,
// so a record whose bytes say otherwise reads the same.
//
// Measurement part: a record whose items have measurements
// (record/measurements.h) carries them after the report item, where a
// reader that stops after the counted items never looks; the total size
// counts the part, so such a reader takes the record as before and only
// the measurements are not shown. A record without measurements has no
// part and its bytes are those it always had.
//      0  16  signature "Tavro Measures", zero-padded
//     16   4  part version 1
//     20   4  entry count
//     24      entries of 44 bytes: item 0 (the item's place among the
//             block's item headers, from 0; the report item is never one),
//             kind 4 (1 distance, 2 angle at the second of three points,
//             3 angle between two lines, 4 rectangle region, 5 ellipse
//             region), 5..7 zero, colour 8, points 12 (four x, y int32
//             pairs in picture coordinates; those the kind does not use 0)
// Bytes after the items that do not start with the signature are left
// alone, as before; a part with the signature must be sound throughout
// (known kinds, coordinates within +-2^24, an item that exists, at most
// kMostMeasurements per item), or the block is damaged. Entries of an
// item that is skipped for its name go with it.
//
// The reader checks every count, size and name before it takes anything:
// a block is read whole or refused, so a damaged record is never half
// shown and saved back smaller.
#pragma once

#include "record/item_bytes.h"
#include "record/item_kind.h"
#include "record/item_view.h"
#include "record/measurements.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace imagora {

inline constexpr int32_t kBlockHeaderSize = 1078;
inline constexpr int32_t kItemHeaderSize = 5648;
inline constexpr int32_t kItemHeaderSizeV1 = 1552;
inline constexpr int32_t kGapV1 = 24;
inline constexpr int kMarkTableSize = 224;
inline constexpr int kCurveBlockSize = 4096;
inline constexpr int kNameField = 261;
inline constexpr int kTitleField = 1025;

using MarkTable = std::array<uint8_t, kMarkTableSize>;
using CurveBlock = std::array<uint8_t, kCurveBlockSize>;

// Where the block lives: it differs in the title field, the version-1 gaps
// and what the total size counts.
enum class BlockForm { Database, File };

// An empty curve block: header pair (-2, 1).
CurveBlock emptyCurves();

struct StoredItem {
    std::string name;        // file name without folder
    ItemKind kind = ItemKind::Picture;
    double created = 0;      // day counts, local time
    double written = 0;
    MarkTable marks{};
    CurveBlock curves = emptyCurves();
    ItemView view;           // turns and mirror the picture is shown with
    Measurements measures;
    ItemBytes data;
};

struct StoredRecord {
    std::string title;       // examination name (database form)
    int32_t current = 0;
    std::vector<StoredItem> items;
    std::optional<std::vector<uint8_t>> report;  // RTF of the report item
    double reportCreated = 0;
    double reportWritten = 0;
};

struct ReadResult {
    enum Status { Ok, NoRecord, UnknownVersion, Damaged };
    Status status = NoRecord;
    int version = 0;
    std::string versionText;            // the four version bytes joined with "."
    StoredRecord record;
    std::vector<std::string> skipped;   // log lines of items left out
    std::string problem;                // what made the block damaged
};

// The fields at the front of a block: enough to learn its total size.
struct BlockHead {
    bool signature = false;
    int version = 0;
    std::string versionText;
    int32_t count = 0;
    int32_t current = 0;
    int32_t total = 0;
};
BlockHead readHead(std::span<const uint8_t> block);

// Takes `block` apart. With an `owner` that keeps the block, the items'
// data are views into it; without one, each item gets a copy of its bytes.
ReadResult readRecordData(std::span<const uint8_t> block, BlockForm form, std::shared_ptr<const void> owner = {});

// The block of `record` in version 2 as the pieces it is written from, one
// after another: the headers, built here, and the data of the items and the
// report, views of `record` (which must outlive the pieces). No piece is
// empty. `leading` is the size of what goes in front of the block (the
// header record of a RecordFile) and counts in the total. Nothing when the
// total would pass 2^31 - 1 bytes.
struct RecordPieces {
    std::vector<uint8_t> headers;
    std::vector<std::span<const uint8_t>> pieces;
};
std::optional<RecordPieces> recordPieces(const StoredRecord &record, BlockForm form, int64_t leading = 0);

// The same pieces joined into one block.
std::optional<std::vector<uint8_t>> writeRecordData(const StoredRecord &record, BlockForm form,
                                                    int64_t leading = 0);

// The total size writeRecordData would give, without building the block.
int64_t recordDataSize(const StoredRecord &record, int64_t leading = 0);

}  // namespace imagora
