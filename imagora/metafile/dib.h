// Device-independent bitmaps inside metafile records, as images.
//
// A bitmap is its information part (a header and a colour table) and its
// pixel rows. Uncompressed rows must all be present, run-length rows must
// be able to hold the claimed pixels; 1, 4, 8, 16, 24 and 32 bits per
// pixel, run-length and bit-field forms are read; every size is bounded by
// `kPictureLimitBytes` before any pixel memory is taken.
#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace imagora::meta {

// The bitmap as a 32-bit image; null when its header is unsound, its rows
// are missing or it is too large.
QImage decodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits);

// A bitmap whose header, colour table and rows follow each other.
QImage decodePackedDib(std::span<const uint8_t> packed);

// Whether the rows of the bitmap are stored bottom row first.
bool dibBottomUp(std::span<const uint8_t> info);

}  // namespace imagora::meta
