// Rows of full-range BT.601 4:4:4 video (the JPEG colour model) into
// 0xffRRGGBB words. FFmpeg's general converter has no fast path for this
// layout and then costs as much as decoding the frame; this one works on
// sixteen pixels at a time where the processor allows.
#pragma once

#include <cstdint>

namespace imagora {

// One row of `width` pixels: luma, blue and red difference samples in,
// picture words out. Within one of the exact formula per channel.
void fullRange444Row(const uint8_t *luma, const uint8_t *blue, const uint8_t *red, uint32_t *out, int width);

}  // namespace imagora
