/*
 * Checks the header of a device-independent bitmap, then hands the bitmap to Qt's BMP reader as a
 * whole file. readHeader parses either the 12-byte core header or a 40 to 124-byte info header. It
 * also works out how many bytes the header, masks and colour table take together. decodeDib
 * rejects pixel data too short for the claimed size, puts a 14-byte file header in front and
 * converts the result to 32 bits. decodePackedDib first splits one buffer at the computed
 * information size.
 */
#include "metafile/dib.h"

#include "metafile/device.h"
#include "picture/decode.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>
#include <optional>

namespace imagora::meta {

namespace {

struct DibHeader {
    int64_t width = 0, height = 0;  // height negative: top row first
    uint32_t bitCount = 0, compression = 0;
    uint64_t infoSize = 0;          // header, masks and colour table
};

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Example: a 40-byte header with 8 bits per pixel and a colour count of 0 gets 256 four-byte
// entries, so infoSize is 40 + 1024 = 1064. A 12-byte core header with 4 bits gets 16 three-byte
// entries, so infoSize is 12 + 48 = 60.
std::optional<DibHeader> readHeader(std::span<const uint8_t> info)
{
    const Reader in(info);
    const uint32_t size = in.u32(0);
    DibHeader h;
    uint64_t entries = 0, entrySize = 4, masks = 0;
    if (size == 12) {
        h.width = in.u16(4);
        h.height = in.u16(6);
        h.bitCount = in.u16(10);
        entrySize = 3;
    } else if (size >= 40 && size <= 124) {
        h.width = in.s32(4);
        h.height = in.s32(8);
        h.bitCount = in.u16(14);
        h.compression = in.u32(16);
        entries = in.u32(32);
        // Only the 40-byte header keeps its three 4-byte masks after itself; the larger headers
        // hold them inside.
        if (h.compression == kBitFields && size == 40)
            masks = 12;
    } else {
        return std::nullopt;
    }
    if (h.bitCount <= 8 && entries == 0)
        entries = uint64_t(1) << h.bitCount;
    const bool known = (h.compression == kRgb && (h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 ||
                                                  h.bitCount == 16 || h.bitCount == 24 || h.bitCount == 32)) ||
                       (h.compression == kRle8 && h.bitCount == 8) || (h.compression == kRle4 && h.bitCount == 4) ||
                       (h.compression == kBitFields && (h.bitCount == 16 || h.bitCount == 32));
    if (!known || (h.bitCount <= 8 && entries > 256) || !pictureFits(h.width, std::abs(h.height)))
        return std::nullopt;
    h.infoSize = size + masks + entries * entrySize;
    if (h.infoSize > info.size())
        return std::nullopt;
    return h;
}

}  // namespace

QImage decodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits)
{
    const auto header = readHeader(info);
    if (!header)
        return {};
    const uint64_t rows = uint64_t(std::abs(header->height));
    const uint64_t stride = (uint64_t(header->width) * header->bitCount + 31) / 32 * 4;
    // Uncompressed rows must all be there; a run of at most 255 pixels
    // takes two bytes, so runs cannot hold more than 128 pixels a byte.
    const bool compressed = header->compression == kRle8 || header->compression == kRle4;
    // Example for the stride: 10 pixels at 24 bits are 30 bytes, padded to (240 + 31) / 32 * 4 =
    // 32. A 100 by 100 run-length bitmap needs at least 79 bytes, since 10000 > 128 * 78.
    if (compressed ? rows * uint64_t(header->width) > 128 * uint64_t(bits.size()) : stride * rows > bits.size())
        return {};
    // Qt's BMP reader reads the bitmap once a file header is put before it.
    const uint32_t offset = uint32_t(14 + info.size());
    const uint32_t total = offset + uint32_t(bits.size());
    QByteArray file("BM", 2);
    for (const uint32_t value : {total, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file += char(value >> (8 * i));
    file.append(reinterpret_cast<const char *>(info.data()), qsizetype(info.size()));
    file.append(reinterpret_cast<const char *>(bits.data()), qsizetype(bits.size()));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // The shift turns bytes into mebibytes, the unit this reader limit takes.
    reader.setAllocationLimit(int(kPictureLimitBytes >> 20));
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

QImage decodePackedDib(std::span<const uint8_t> packed)
{
    const auto header = readHeader(packed);
    if (!header)
        return {};
    const size_t infoSize = size_t(header->infoSize);
    // readHeader has already made sure that infoSize fits inside `packed`, so both parts are in
    // range.
    return decodeDib(packed.first(infoSize), packed.subspan(infoSize));
}

bool dibBottomUp(std::span<const uint8_t> info)
{
    const Reader in(info);
    // Core headers have unsigned heights and are always bottom-up. A header too short to read
    // gives 0 here and so false.
    return in.u32(0) == 12 || in.s32(8) > 0;
}

}  // namespace imagora::meta
