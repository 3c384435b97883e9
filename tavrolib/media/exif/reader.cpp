// Parsing the TIFF header and directories, and reading directory entries.
#include "media/exif/reader.h"

#include "tavrolib/c00_files.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace tavro::exif {

namespace {

// In the first directory, these tags hold as their value the offset of the EXIF and GPS
// directories, which parse follows.
constexpr uint32_t kExifDirectoryTag = 34665;
constexpr uint32_t kGpsDirectoryTag = 34853;
// Each directory entry is 12 bytes: tag (2), type (2), count (4), then the value itself or its
// offset (4).
constexpr int64_t kEntrySize = 12;

// The size of one value of `type` by the TIFF standard; unknown types 1.
uint32_t standardSize(uint32_t type)
{
    switch (type) {
    case C22_SHORT:
    case C22_SSHORT:
        return 2;
    case C22_LONG:
    case C22_SLONG:
    case C22_FLOAT:
        return 4;
    case C22_RATIONAL:
    case C22_SRATIONAL:
    case C22_DOUBLE:
        return 8;
    default:
        return 1;
    }
}

// Every failed look-up returns this entry: all zero except tag -1, which callers test with tag >=
// 0.
ExifEntry notFound()
{
    ExifEntry entry{};
    entry.tag = -1;
    return entry;
}

}  // namespace

uint32_t Reader::number(int64_t position, int n) const
{
    // If any of the n bytes lies outside the loaded range, the whole number is 0.
    if (n < 1 || n > 4 || position < 0 || position + n > loaded_)
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t b = buffer_[static_cast<size_t>(position + i)];
        // Big-endian builds the number most significant byte first, little-endian least
        // significant first; e.g. bytes 2A 00 give 42 little-endian and 10752 big-endian.
        value = bigEndian_ ? (value << 8) | b : value | (b << (8 * i));
    }
    return value;
}

size_t Reader::textLength(const char *text) const
{
    auto *start = reinterpret_cast<const char *>(buffer_.data());
    // A pointer outside the buffer has length 0; inside it, strnlen stops at the buffer's end, so
    // a text with no terminator is counted only up to there.
    if (text < start || text >= start + buffer_.size())
        return 0;
    return strnlen(text, static_cast<size_t>(start + buffer_.size() - text));
}

bool Reader::scan(const std::string &file)
{
    // Every scan starts from a zeroed buffer and empty directories, so a failed or shorter scan
    // keeps nothing from the previous file.
    buffer_.fill(0);
    loaded_ = 0;
    base_ = 0;
    bigEndian_ = false;
    first_ = next_ = exif_ = gps_ = Directory{};
    if (file.empty())
        return false;
    int32_t read = C00_LoadFile2(file.c_str(), buffer_.data(), kCapacity, 0, 0);
    // A negative or oversized read count is clamped into 0..kCapacity, and parse runs only when
    // some bytes arrived.
    loaded_ = std::clamp(read, 0, kCapacity);
    if (loaded_ > 0)
        parse();
    return first_.count > 0;
}

Reader::Directory Reader::directoryAt(uint32_t offset) const
{
    Directory directory;
    // Offset 0 means there is no directory, such as no next image; offset and count stay 0, which
    // entryPosition treats as empty.
    if (offset == 0)
        return directory;
    directory.offset = offset;
    directory.count = number(base_ + offset, 2);
    return directory;
}

void Reader::parse()
{
    // Accepted inputs are a JPEG that starts with SOI and an APP1 marker, or a bare TIFF header
    // recognised by its byte-order mark.
    bool jpeg = byte(0) == 0xFF && byte(1) == 0xD8 && byte(2) == 0xFF && byte(3) == 0xE1;
    bool intel = byte(0) == 'I' && byte(1) == 'I';
    bool motorola = byte(0) == 'M' && byte(1) == 'M';
    if (!jpeg && !intel && !motorola)
        return;
    // In a JPEG the TIFF header is expected 12 bytes in, after SOI, APP1 marker, segment length
    // and the six-byte identifier; every later offset is relative to base_.
    base_ = jpeg ? 12 : 0;
    bigEndian_ = byte(base_) == 'M' && byte(base_ + 1) == 'M';
    // 42 is the TIFF magic number, read in the byte order just chosen, so a header whose order
    // mark doesn't match fails here.
    if (number(base_ + 2, 2) != 42)
        return;
    Directory first = directoryAt(number(base_ + 4, 4));
    if (first.offset == 0 || first.count == 0)
        return;
    first_ = first;
    // The next-directory offset follows the 2-byte count and the entries; e.g. a first directory
    // at offset 8 with 10 entries has it read at base_ + 8 + 2 + 120 = base_ + 130.
    next_ = directoryAt(number(base_ + first.offset + kEntrySize * first.count + 2, 4));
    // EXIF and GPS pointers are looked up only in the first directory.
    ExifEntry exif = findIn(first_, kExifDirectoryTag);
    if (exif.tag >= 0)
        exif_ = directoryAt(exif.value);
    ExifEntry gps = findIn(first_, kGpsDirectoryTag);
    if (gps.tag >= 0)
        gps_ = directoryAt(gps.value);
}

int64_t Reader::entryPosition(const Directory &directory, uint32_t i) const
{
    if (directory.offset == 0 || i >= directory.count)
        return -1;
    int64_t position = base_ + directory.offset + 2 + kEntrySize * i;
    // A directory ends where the loaded bytes end: entries beyond are not data.
    return position + kEntrySize <= loaded_ ? position : -1;
}

ExifEntry Reader::entryAt(int64_t e)
{
    ExifEntry entry{};
    entry.tag = static_cast<int32_t>(number(e, 2));
    entry.type = number(e + 2, 2);
    entry.count = number(e + 4, 4);

    int64_t place;
    // A value of at most 4 bytes in all is stored inside the entry; e.g. 3 SHORTs take 6 bytes and
    // so sit at the offset. The product is 64-bit, so a huge count can't wrap to a small size.
    if (static_cast<uint64_t>(entry.count) * standardSize(entry.type) <= 4) {
        place = e + 8;
        for (int k = 0; k < 4; ++k)
            entry.inlineBytes[k] = byte(e + 8 + k);
    } else {
        entry.valueOffset = number(e + 8, 4);
        place = base_ + entry.valueOffset;
    }
    // If the value lies outside the loaded bytes, the entry keeps its header fields, but data,
    // text and value stay empty.
    if (place < 0 || place >= loaded_)
        return entry;
    entry.data = buffer_.data() + place;
    if (entry.type == C22_ASCII)
        entry.text = reinterpret_cast<char *>(buffer_.data() + place);

    // An ASCII entry's number is its first count bytes when count is 1 to 4; any other type reads
    // one value of its own size, sign-extended by its width.
    uint32_t size = entry.type == C22_ASCII ? entry.count : standardSize(entry.type);
    if (size >= 1 && size <= 4) {
        entry.value = number(place, static_cast<int>(size));
        if (size == 1)
            entry.signedValue = static_cast<int8_t>(entry.value);
        else if (size == 2)
            entry.signedValue = static_cast<int16_t>(entry.value);
        else if (size == 4)
            entry.signedValue = static_cast<int32_t>(entry.value);
    }
    // Both halves are read for every type but kept only for rationals; a zero denominator leaves
    // quotient 0, while e.g. 1/4 gives 0.25.
    uint32_t numerator = number(place, 4), denominator = number(place + 4, 4);
    if (entry.type == C22_RATIONAL) {
        entry.rationalNumerator = numerator;
        entry.rationalDenominator = denominator;
        if (denominator != 0)
            entry.quotient = static_cast<float>(static_cast<double>(numerator) / denominator);
    } else if (entry.type == C22_SRATIONAL) {
        entry.srationalNumerator = static_cast<int32_t>(numerator);
        entry.srationalDenominator = static_cast<int32_t>(denominator);
        if (denominator != 0)
            entry.quotient = static_cast<float>(static_cast<double>(entry.srationalNumerator) /
                                                entry.srationalDenominator);
    }
    return entry;
}

ExifEntry Reader::findIn(const Directory &directory, int32_t tag)
{
    // Tags are 16-bit on disk, so any tag outside 0..0xFFFF can never match.
    if (tag < 0 || tag > 0xFFFF)
        return notFound();
    // The loop ends only when entryPosition reports the end of the count or of the loaded bytes.
    for (uint32_t i = 0;; ++i) {
        int64_t e = entryPosition(directory, i);
        if (e < 0)
            return notFound();
        // Only the 2-byte tag is compared; the full entry is decoded only for the match.
        if (number(e, 2) == static_cast<uint32_t>(tag))
            return entryAt(e);
    }
}

ExifEntry Reader::find(int32_t tag)
{
    for (const Directory *directory : {&first_, &next_, &exif_, &gps_}) {
        ExifEntry entry = findIn(*directory, tag);
        if (entry.tag >= 0)
            return entry;
    }
    return notFound();
}

int32_t Reader::update(const char *file) const
{
    // With nothing loaded or no file name, nothing is written.
    if (loaded_ <= 0 || !file || !*file)
        return 0;
    // The file's current size decides whether its remainder has to be read back and rewritten.
    int32_t size = C00_GetFileParameters(file, 0, nullptr, nullptr);
    if (size < 0 && C00_IsFile(file)) {
        // 2 GB or more: too large to write anew in one piece, so in place.
        return C00_SaveFile(file, buffer_.data(), loaded_, C00_SAVE_KEEP, 0, 0, 0) == loaded_ ? loaded_ : 0;
    }
    // The new version is the loaded bytes and whatever the file holds after
    // them, written beside the file and put in its place.
    std::vector<uint8_t> content(buffer_.begin(), buffer_.begin() + loaded_);
    // A file no longer than the loaded bytes is replaced by exactly those bytes; for a longer one,
    // the bytes from offset loaded_ to its end are read in after them, and a short read fails the
    // update without writing anything.
    if (size > loaded_) {
        int32_t rest = size - loaded_;
        content.resize(static_cast<size_t>(size));
        if (C00_LoadFile2(file, content.data() + loaded_, rest, static_cast<uint32_t>(loaded_), 0) != rest)
            return 0;
    }
    auto total = static_cast<int32_t>(content.size());
    // Success returns loaded_, not total: the count of header bytes taken from the buffer.
    return C00_SaveFile(file, content.data(), total, 0, 0, 0, 0) == total ? loaded_ : 0;
}

}  // namespace tavro::exif
