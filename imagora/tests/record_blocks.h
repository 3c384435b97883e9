// Record blocks for the tests: a version-1 block as an older viewer wrote
// it, and a curve block with one stroke.
#pragma once

#include "record/data.h"

#include <cstring>
#include <string>
#include <vector>

namespace imagora::test {

inline void putInt(std::vector<uint8_t> &b, size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// One picture `name` with `data` and a report "{\rtf1 v1}", version 1; the
// database form has 24 bytes after each item header.
inline std::vector<uint8_t> v1Block(const std::string &name, const std::vector<uint8_t> &data, BlockForm form)
{
    const std::string report = "{\\rtf1 v1}";
    const size_t gap = form == BlockForm::Database ? kGapV1 : 0;
    std::vector<uint8_t> b(kBlockHeaderSize, 0);
    std::memcpy(b.data(), "Tavro General Picture Viewer", 28);
    b[33] = 1;
    putInt(b, 37, kBlockHeaderSize);
    putInt(b, 41, 2);
    auto item = [&](char type, const std::string &file, const void *bytes, size_t size) {
        const size_t at = b.size();
        b.resize(at + kItemHeaderSizeV1 + gap + size, 0);
        putInt(b, at, kItemHeaderSizeV1);
        putInt(b, at + 4, int32_t(size));
        b[at + 8] = uint8_t(type);
        std::memcpy(b.data() + at + 32, file.data(), file.size());
        b[at + 296] = '0';  // a rectangle mark
        std::memcpy(b.data() + at + 520, "Poznamky souboru", 16);
        std::memset(b.data() + at + kItemHeaderSizeV1, 0xEE, gap);
        std::memcpy(b.data() + at + kItemHeaderSizeV1 + gap, bytes, size);
    };
    item('1', name, data.data(), data.size());
    item('0', "", report.data(), report.size());
    putInt(b, 49, int32_t(b.size()));
    return b;
}

inline CurveBlock curvesWithStroke()
{
    CurveBlock curves = emptyCurves();
    const int32_t pairs[] = {-2, 4, -1, 0x0000FF, 10, 20, 30, 40};
    std::memcpy(curves.data(), pairs, sizeof pairs);
    return curves;
}

}  // namespace imagora::test
