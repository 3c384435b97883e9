// Measurements on screen and on paper: the label of each (its value worked
// out from the picture), the drawing of the measurements with their labels
// for the view and the printed page alike, as paintMarks draws the marks,
// and the measurement under the pointer. No widgets.
#pragma once

#include "picture/measure.h"
#include "record/item_view.h"
#include "record/measurements.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace imagora {

// Where a picture's measurements take their values from: the pixel spacing
// (unknown for a photo), the unit of the values (HU for CT; empty for the
// grey values of a photo) and the statistics of a region (none when the
// picture has no values to give, as a video's changing frames).
struct MeasureSource {
    PixelSpacing spacing;
    QString unit;
    std::function<RegionStats(QRect bounds, RegionShape shape)> region;
};

// The grey values (0..255, the luminance of a colour) of `picture` as it is
// now, in pixels.
MeasureSource greySource(QImage picture);

// The words of the labels, in the window's language.
struct MeasureWords {
    QString noSpacing = QStringLiteral("no pixel spacing");
    QString detector = QStringLiteral("at the detector");
    QString mean = QStringLiteral("mean");
    QString sd = QStringLiteral("SD");
    QString min = QStringLiteral("min");
    QString max = QStringLiteral("max");
    QString area = QStringLiteral("area");
};

// "12.3 mm"; "45.2 px (no pixel spacing)"; "37.5°"; for a region the mean,
// SD, min and max in the source's unit and the area, on three lines.
QString measureLabel(const Measurement &measurement, const MeasureSource &source, const MeasureWords &words);

struct ShownMeasure {
    Measurement measurement;
    QString label;
};
std::vector<ShownMeasure> labelled(const Measurements &measurements, const MeasureSource &source,
                                   const MeasureWords &words);

// The measurements of a picture of `source` size moved to where they lie
// when it is turned and mirrored by `view` (picture/orientation.h), for
// drawing over the viewed picture; the labels stay.
std::vector<ShownMeasure> viewedMeasures(std::vector<ShownMeasure> shown, QSize source, ItemView view);

// A label's box on the painter and the point of its measurement it belongs
// to (the corner it usually hangs from).
struct PlacedLabel {
    QRectF box;  // empty for a measurement without a label
    QPointF anchor;
    bool moved = false;  // not at its usual place: a thin line joins it to the anchor
};

// Where the labels of `shown` go, one entry for each, in the type of `font`
// at `scale` on `device`, points taken through `map` as paintMeasurements
// takes them. Each label hangs below right of its measurement's last point
// (a region's lower left corner) where that covers no label placed before
// it; one that would moves to the free place nearest to that (below or above
// the others, to the other side of its point). Labels stay inside `bounds`
// (the picture on the painter; none when empty) along each side they fit:
// a label over the edge slides back in, and counts as moved only when it
// then has to leave a label or a line it landed on. Labels that move keep
// off the measurements' lines where that costs little. The one decision for
// screen, copy and print.
std::vector<PlacedLabel> placeLabels(const std::vector<ShownMeasure> &shown,
                                     const std::function<QPointF(QPointF)> &map, const QFont &font,
                                     const QPaintDevice *device, double scale, QRectF bounds);

// Draws the measurements with `painter`, every point taken through `map`
// (picture coordinates to the painter's, where pixel (x, y) covers x..x+1:
// a measurement's points are drawn at their pixels' centres), the lines and
// the labels' type times `scale`, the labels where placeLabels puts them
// inside `bounds`, over all the lines. A label lies on a dark box, so it
// reads on any picture; its text is in the measurement's colour, white for
// colours too dark to read on the box.
void paintMeasurements(QPainter &painter, const std::vector<ShownMeasure> &shown,
                       const std::function<QPointF(QPointF)> &map, QRectF bounds, double scale = 1);

// The measurement whose line or outline passes nearest to `point` within
// `reach` (picture pixels); -1 when none does.
int measureNear(const Measurements &measurements, QPoint point, double reach);

}  // namespace imagora
