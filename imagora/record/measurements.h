// The measurements of a picture item, kept with its marks: a distance, an
// angle (three points, or two lines) or a region (rectangle, or the ellipse
// inside it). Only the points are kept, in picture coordinates; the values
// (millimetres, the region's statistics) are worked out from the picture
// each time it is shown (picture/measure_marks.h), so a record never holds a
// value that disagrees with its picture. The stored form is in
// record/data.h.
#pragma once

#include <QPoint>

#include <array>
#include <cstdint>
#include <vector>

namespace imagora {

// The values are those of the stored kind byte.
enum class MeasureKind : uint8_t {
    Distance = 1,         // points 0 and 1
    Angle = 2,            // at point 1, between the rays to points 0 and 2
    LineAngle = 3,        // between the lines 0-1 and 2-3
    RectangleRegion = 4,  // the rectangle with corners 0 and 1 (both inside)
    EllipseRegion = 5,    // the ellipse inside that rectangle
};

// How many of the four points a kind uses.
constexpr int measurePoints(MeasureKind kind)
{
    switch (kind) {
    case MeasureKind::Angle: return 3;
    case MeasureKind::LineAngle: return 4;
    case MeasureKind::Distance:
    case MeasureKind::RectangleRegion:
    case MeasureKind::EllipseRegion: return 2;
    }
    return 2;
}

struct Measurement {
    MeasureKind kind = MeasureKind::Distance;
    uint32_t colour = 0x00FFFF;     // as the marks' colours: red in the low byte
    std::array<QPoint, 4> points{};  // those the kind does not use are (0, 0)
    bool operator==(const Measurement &) const = default;
};

using Measurements = std::vector<Measurement>;

// At most this many measurements per item: the tool takes no more, and a
// stored record with more is damaged.
inline constexpr int kMostMeasurements = 64;

}  // namespace imagora
