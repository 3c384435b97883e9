// The two record walkers behind `playMetafile`: each reads its kind's
// header into a layout (the natural size and the starting mapping) and
// plays the records onto a device, giving the number it skipped.
#pragma once

#include "metafile/device.h"

#include <optional>

namespace imagora::meta {

struct Layout {
    QSizeF size;              // natural size in pixels
    QTransform toNatural;     // metafile device pixels to natural pixels
    Mapping mapping;          // at the first record
    int objects = 0;          // object table slots
    size_t firstRecord = 0;   // offset of the first record
};

std::optional<Layout> wmfLayout(std::span<const uint8_t> bytes);
int playWmf(std::span<const uint8_t> bytes, const Layout &layout, Device &device);

std::optional<Layout> emfLayout(std::span<const uint8_t> bytes);
int playEmf(std::span<const uint8_t> bytes, const Layout &layout, Device &device);

}  // namespace imagora::meta
