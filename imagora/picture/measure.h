// The geometry of measurements on a picture, in picture coordinates like
// the marks (picture/marks.h): a distance, an angle, and a region (a
// rectangle or the ellipse inside it) with the statistics of its pixels.
// Lengths and areas are in millimetres when the picture's pixel spacing is
// known, else in pixels, and say which. No widgets; the DICOM side
// (dicom/dicom_measure.h) gives the spacing and the values.
#pragma once

#include <QPointF>
#include <QRect>

#include <functional>

namespace imagora {

// The distance between pixel centres in millimetres, and where it came
// from: the patient's plane (Pixel Spacing), the detector's (Imager Pixel
// Spacing: a projection's magnification is not taken out), or unknown.
struct PixelSpacing {
    enum class Source { None, Patient, Detector };
    double row = 0;                 // between rows: vertical
    double column = 0;              // between columns: horizontal
    Source source = Source::None;
    bool known() const { return source != Source::None && row > 0 && column > 0; }
};

// A length or an area, in millimetres (square millimetres) when the
// spacing is known, else in pixels (square pixels).
struct Measured {
    double value = 0;
    bool millimetres = false;
};

Measured distance(QPointF from, QPointF to, const PixelSpacing &spacing);
// The angle at `vertex` between the rays to `a` and `b`, in degrees (0..180),
// measured in millimetres when the spacing is known (rows and columns may
// be spaced differently); 0 when a ray has no length.
double angleDegrees(QPointF vertex, QPointF a, QPointF b, const PixelSpacing &spacing);

enum class RegionShape { Rectangle, Ellipse };

// The values of the pixels inside a region: those whose centres lie in the
// rectangle `bounds` (picture pixels, both corners inside) or in the
// ellipse inscribed in it; the picture's edges cut the region. The standard
// deviation is the population's.
struct RegionStats {
    long long pixels = 0;
    double mean = 0;
    double sd = 0;
    double min = 0;
    double max = 0;
    Measured area;                  // of the shape itself, not its pixels
};
RegionStats regionStats(QRect bounds, RegionShape shape, QSize picture, const std::function<double(int x, int y)> &value,
                        const PixelSpacing &spacing);

}  // namespace imagora
