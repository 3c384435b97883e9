// A picture item's view (record/item_view.h) applied to what is shown: the
// pixels turned and mirrored, and points, marks and curves taken between
// the file's own pixel coordinates ("source") and those of the picture as
// shown ("viewed").
//
// Coordinates are those of pixel edges: a source picture of W x H covers
// 0..W and 0..H, and a clockwise turn takes (x, y) to (H - y, x), so the
// top left pixel ends at the top right. The pixels themselves are moved,
// never resampled: a turned picture has exactly the source's pixels.
#pragma once

#include "record/data.h"
#include "record/item_view.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace imagora {

// The size a picture of `source` size has when viewed.
QSize viewedSize(QSize source, ItemView view);

// The picture as viewed, and back.
QImage viewed(QImage source, ItemView view);
QImage unviewed(QImage shown, ItemView view);

// A point of the source picture where it lies when viewed, and back.
QPoint toViewed(QPoint p, QSize source, ItemView view);
QPoint fromViewed(QPoint p, QSize source, ItemView view);
// The same for points between pixel edges (measurements).
QPointF toViewed(QPointF p, QSize source, ItemView view);
// A rectangle given by two corners, normalised after the mapping.
QRect toViewed(const QRect &r, QSize source, ItemView view);
QRect fromViewed(const QRect &r, QSize source, ItemView view);

// The marks and curves of a picture of `source` size moved to where they
// lie when viewed: for drawing them over the viewed picture, on the screen
// or the page. Colours, widths and the strokes' order stay.
void viewMarks(MarkTable &marks, CurveBlock &curves, QSize source, ItemView view);

}  // namespace imagora
