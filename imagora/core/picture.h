// Picture decoding: a picture item's file becomes a 24-bit image at its full
// size, or a null image when it cannot be decoded.
//
// JPEG, BMP, PNG and TIFF go through Qt's readers without EXIF rotation (the
// marks stay at the stored pixel positions). PPM is our own reader of binary
// "P6" files: the header is magic, width, height and maximum value, each
// ended by exactly one white-space character, no comments. Samples above a
// maximum of 255 are two bytes, most significant first, divided by
// round(maximum / 256) and clamped to 255. WMF and EMF go through our
// metafile player (metafile.h), which tells the log how many records it
// skipped.
//
// Every decode is bounded by one allocation limit, `kPictureLimitBytes`,
// checked against the claimed size before any pixel memory is taken.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace imagora {

// Enough for a 100-megapixel scan at 32 bits per pixel with room to spare.
inline constexpr int64_t kPictureLimitBytes = int64_t(512) << 20;

// Whether a picture of width x height at 4 bytes per pixel fits the limit.
bool pictureFits(int64_t width, int64_t height);

// A binary PPM from its bytes; null when the header is bad, the picture
// does not fit or the samples end early.
QImage decodePpm(std::span<const uint8_t> bytes);

// The picture in `path`, chosen by the file's upper-cased extension;
// `log`, when given, receives a line about a played metafile.
QImage decodePicture(const QString &path, const std::function<void(const QString &)> &log = {});

}  // namespace imagora
