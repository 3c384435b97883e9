// JPEG decoding straight into a 32-bit picture (0xffRRGGBB words), at full
// size and best quality, without EXIF rotation. The decoder writes the
// pixels in their final form, so no conversion pass follows it.
#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>
#include <span>

namespace imagora {

// Null when the bytes are not a JPEG, its header is broken, its colour
// space is not grey or YCbCr/RGB (the caller may try another reader), or
// the picture does not fit the allocation limit. Data that ends early
// leaves the rest of the picture grey, as decoders do.
// `reduction` 2, 4 or 8 decodes a picture that much smaller, at a fraction
// of the cost (for a quick shown copy); 1 is the full picture. A `stop`
// flag that another thread sets ends the decode at the next row, with a
// null result.
QImage decodeJpeg(std::span<const uint8_t> bytes, int reduction = 1, const std::atomic<bool> *stop = nullptr);

// The size from the header alone; invalid when decodeJpeg would give null
// for a broken header, an unknown colour space or a size over the limit.
QSize jpegSize(std::span<const uint8_t> bytes);

}  // namespace imagora
