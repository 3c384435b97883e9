/*
 * Computes distances, angles and region statistics from picture pixels, scaling each step to
 * millimetres when the pixel spacing is known. A helper scales x by the column spacing and y by
 * the row spacing, so unequal spacings change angles as well as lengths. Region statistics visit
 * each counted pixel once through the caller's value function, gathering the count, sum and sum of
 * squares.
 */
#include "picture/measure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace imagora {

namespace {

// A step in picture pixels in millimetres, or as it is without a spacing.
QPointF scaled(QPointF step, const PixelSpacing &spacing)
{
    // x runs across columns, so it takes the column spacing; y takes the row spacing.
    return spacing.known() ? QPointF(step.x() * spacing.column, step.y() * spacing.row) : step;
}

}  // namespace

Measured distance(QPointF from, QPointF to, const PixelSpacing &spacing)
{
    const QPointF step = scaled(to - from, spacing);
    return {std::hypot(step.x(), step.y()), spacing.known()};
}

double angleDegrees(QPointF vertex, QPointF a, QPointF b, const PixelSpacing &spacing)
{
    const QPointF u = scaled(a - vertex, spacing), v = scaled(b - vertex, spacing);
    const double lengths = std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y());
    // A zero-length ray has no direction, and dividing by its length would give NaN.
    if (lengths <= 0)
        return 0;
    // Rounding can push the quotient just past plus or minus 1, where acos is undefined. Example:
    // vertex (0,0), a (1,0) and b (1,1) with row spacing 2 and column spacing 1 give u (1,0) and v
    // (1,2), so the angle is about 63.4 degrees instead of 45.
    const double cosine = std::clamp((u.x() * v.x() + u.y() * v.y()) / lengths, -1.0, 1.0);
    return std::acos(cosine) * 180 / std::numbers::pi;
}

RegionStats regionStats(QRect bounds, RegionShape shape, QSize picture, const std::function<double(int x, int y)> &value,
                        const PixelSpacing &spacing)
{
    RegionStats stats;
    // Both corners inside, whichever way round they are given.
    bounds = QRect(QPoint(std::min(bounds.left(), bounds.right()), std::min(bounds.top(), bounds.bottom())),
                   QPoint(std::max(bounds.left(), bounds.right()), std::max(bounds.top(), bounds.bottom())));
    // QRect widths include both corner columns: bounds spanning 0..9 give w = 10.
    const double w = bounds.width(), h = bounds.height();
    const double area = shape == RegionShape::Ellipse ? std::numbers::pi / 4 * w * h : w * h;
    stats.area = {spacing.known() ? area * spacing.row * spacing.column : area, spacing.known()};
    // An empty picture size leaves inside empty, so no pixel is visited and only the area is
    // filled in.
    const QRect inside = bounds.intersected(QRect(QPoint(0, 0), picture));
    const double cx = bounds.left() + w / 2, cy = bounds.top() + h / 2;
    double sum = 0, squares = 0;
    stats.min = std::numeric_limits<double>::max();
    stats.max = std::numeric_limits<double>::lowest();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (shape == RegionShape::Ellipse) {
                // Pixel centres sit at x + 0.5. With bounds 0..9 the centre is 5, so pixel 0 lies
                // at dx = -0.9.
                const double dx = (x + 0.5 - cx) / (w / 2), dy = (y + 0.5 - cy) / (h / 2);
                if (dx * dx + dy * dy > 1)
                    continue;
            }
            const double v = value(x, y);
            ++stats.pixels;
            sum += v;
            squares += v * v;
            stats.min = std::min(stats.min, v);
            stats.max = std::max(stats.max, v);
        }
    if (stats.pixels == 0) {
        stats.min = stats.max = 0;
        return stats;
    }
    stats.mean = sum / double(stats.pixels);
    // The population variance is the mean of squares minus the squared mean. It is clamped at 0
    // because rounding can make it slightly negative.
    stats.sd = std::sqrt(std::max(0.0, squares / double(stats.pixels) - stats.mean * stats.mean));
    return stats;
}

}  // namespace imagora
