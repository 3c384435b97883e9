/*
 * Turns RTF picture data into a QImage and a display size, and turns an image back into a \pict
 * group. A DIB gets a made-up BMP file header so QImage can read it. pictureSize turns the twip
 * goal size and percent scale into pixels. pictureGroup always writes PNG, with the shown size as
 * the goal and no scale.
 */
#include "rtf/document.h"
#include "rtf/picture.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace scribo::rtf {

namespace {

constexpr double kMaxPixels = 20000;

// Callers check the size first: every read lies within the first 36 bytes, and decodeDib needs 40.
uint32_t little32(const QByteArray &data, qsizetype at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(data[at + i]);
    return value;
}

void putLittle32(QByteArray &data, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A DIB is a bitmap file without its 14-byte file header: the header is
// made from the bitmap's own header (size, colour count, bit masks).
QImage decodeDib(const QByteArray &dib)
{
    if (dib.size() < 40)
        return {};
    uint32_t headerSize = little32(dib, 0);
    if (headerSize < 12 || headerSize > static_cast<uint32_t>(dib.size()))
        return {};
    // Offsets 14, 16 and 32 of a header of 40 bytes or more hold the bit count, compression and
    // colours used; a 12-byte core header has none of them, so 24 bits is assumed.
    uint32_t bits = headerSize >= 40 ? (little32(dib, 14) & 0xFFFF) : 24;
    uint32_t compression = headerSize >= 40 ? little32(dib, 16) : 0;
    uint32_t used = headerSize >= 40 ? little32(dib, 32) : 0;
    // Example: 8 bits, 0 used, 40-byte header gives 256 colours and an offset of 14 + 40 + 1024 =
    // 1078.
    uint64_t colours = used ? used : (bits <= 8 ? (1u << bits) : 0);
    // Bit-field compression with a plain 40-byte header stores three 4-byte masks after it.
    uint64_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    uint64_t offset = 14 + uint64_t(headerSize) + colours * 4 + masks;
    if (offset > uint64_t(dib.size()) + 14)
        return {};
    QByteArray file("BM");
    putLittle32(file, static_cast<uint32_t>(dib.size() + 14));
    putLittle32(file, 0);
    putLittle32(file, static_cast<uint32_t>(offset));
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

}  // namespace

QImage decodePicture(const Picture &picture)
{
    switch (picture.kind) {
    case Picture::Kind::Png: return QImage::fromData(picture.data, "PNG");
    case Picture::Kind::Jpeg: return QImage::fromData(picture.data, "JPEG");
    case Picture::Kind::Dib: return decodeDib(picture.data);
    case Picture::Kind::Unknown: break;
    }
    return {};
}

QSizeF pictureSize(const Picture &picture, QSize image)
{
    auto side = [](int twips, int pixels, int scale) {
        double goal = twips / kTwipsPerPixel;
        // E.g. 1440 twips at scale 50 gives a goal of 96 and a shown size of 48 pixels. A goal
        // outside 1..20000 falls back to the image's own pixels.
        double value = goal >= 1 && goal <= kMaxPixels ? goal : pixels;
        if (scale >= 1 && scale <= 10000)
            value = value * scale / 100;
        return std::clamp(value, 1.0, kMaxPixels);
    };
    return {side(picture.widthTwips, image.width(), picture.scaleX),
            side(picture.heightTwips, image.height(), picture.scaleY)};
}

QByteArray pictureGroup(const QImage &image, QSizeF size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray group = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                       QByteArray::number(image.height()) + "\\picwgoal" +
                       QByteArray::number(std::lround(size.width() * kTwipsPerPixel)) + "\\pichgoal" +
                       QByteArray::number(std::lround(size.height() * kTwipsPerPixel)) + "\r\n";
    QByteArray hex = png.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128)
        group += hex.mid(at, 128) + "\r\n";
    return group + "}";
}

}  // namespace scribo::rtf
