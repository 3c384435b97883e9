#include "picture/measure_marks.h"

#include "picture/marks.h"
#include "picture/orientation.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace imagora {

namespace {

QString number(double value) { return QLocale().toString(value, 'f', 1); }

QString lengthText(const Measured &length, const MeasureSource &source, const MeasureWords &words)
{
    if (!length.millimetres)
        return number(length.value) + " px (" + words.noSpacing + ")";
    const QString mm = number(length.value) + " mm";
    return source.spacing.source == PixelSpacing::Source::Detector ? mm + " (" + words.detector + ")" : mm;
}

// Both corners inside, whichever way the region was dragged (Qt's
// normalized() would leave out the corners' own rows and columns).
QRect regionBounds(const Measurement &m)
{
    const QPoint a = m.points[0], b = m.points[1];
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

RegionShape regionShape(const Measurement &m)
{
    return m.kind == MeasureKind::EllipseRegion ? RegionShape::Ellipse : RegionShape::Rectangle;
}

// The angle between the directions of the lines 0-1 and 2-3.
double lineAngle(const Measurement &m, const PixelSpacing &spacing)
{
    const QPointF a = m.points[1] - m.points[0], b = m.points[3] - m.points[2];
    return angleDegrees({0, 0}, a, b, spacing);
}

double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// How far `p` lies from the outline of the ellipse inscribed in `r`: the
// distance along the ray from the centre, near enough for picking.
double ellipseDistance(QPointF p, QRectF r)
{
    const double a = r.width() / 2, b = r.height() / 2;
    const QPointF c = r.center(), d = p - c;
    if (a <= 0 || b <= 0)
        return segmentDistance(p, r.topLeft(), r.bottomRight());
    const double k = std::hypot(d.x() / a, d.y() / b);
    if (k == 0)
        return std::min(a, b);
    return std::abs(1 - 1 / k) * std::hypot(d.x(), d.y());
}

double distanceTo(const Measurement &m, QPointF p)
{
    const auto &q = m.points;
    switch (m.kind) {
    case MeasureKind::Distance: return segmentDistance(p, q[0], q[1]);
    case MeasureKind::Angle: return std::min(segmentDistance(p, q[0], q[1]), segmentDistance(p, q[1], q[2]));
    case MeasureKind::LineAngle: return std::min(segmentDistance(p, q[0], q[1]), segmentDistance(p, q[2], q[3]));
    case MeasureKind::RectangleRegion: {
        const QRectF r = regionBounds(m);
        return std::min({segmentDistance(p, r.topLeft(), r.topRight()), segmentDistance(p, r.topRight(), r.bottomRight()),
                         segmentDistance(p, r.bottomRight(), r.bottomLeft()),
                         segmentDistance(p, r.bottomLeft(), r.topLeft())});
    }
    case MeasureKind::EllipseRegion: return ellipseDistance(p, regionBounds(m));
    }
    return 1e300;
}

// A line with short ticks across both ends.
void drawTickedLine(QPainter &p, QPointF a, QPointF b, double tick)
{
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF across(-d.y() / length * tick, d.x() / length * tick);
    p.drawLine(a - across, a + across);
    p.drawLine(b - across, b + across);
}

// Where the label goes: beside the measurement's last point, for a region
// below its outline.
QPointF labelPlace(const Measurement &m, const std::function<QPointF(QPointF)> &map)
{
    switch (m.kind) {
    case MeasureKind::RectangleRegion:
    case MeasureKind::EllipseRegion: {
        const QRect b = regionBounds(m);
        return map(QPointF(b.left(), b.bottom() + 1));
    }
    case MeasureKind::Angle: return map(QPointF(m.points[1]) + QPointF(0.5, 0.5));
    case MeasureKind::Distance:
    case MeasureKind::LineAngle:
        return map(QPointF(m.points[size_t(measurePoints(m.kind) - 1)]) + QPointF(0.5, 0.5));
    }
    return {};
}

// The labels' type: 12 pixels at scale 1, never below 6.
QFont labelFont(QFont font, double scale)
{
    font.setPixelSize(std::max(6, int(std::lround(12 * scale))));
    return font;
}

// `box` moved inside `bounds` along each side where it fits.
QRectF keptInside(QRectF box, const QRectF &bounds)
{
    if (bounds.isEmpty())
        return box;
    if (box.width() <= bounds.width())
        box.moveLeft(std::clamp(box.left(), bounds.left(), bounds.right() - box.width()));
    if (box.height() <= bounds.height())
        box.moveTop(std::clamp(box.top(), bounds.top(), bounds.bottom() - box.height()));
    return box;
}

// What a label should not cover: the labels placed before it, without
// fail, and the measurements' lines, where another place is free.
struct Crowd {
    std::vector<QRectF> labels;
    std::vector<QLineF> lines;
};

bool coversNoLabel(const QRectF &box, const Crowd &crowd)
{
    return std::none_of(crowd.labels.begin(), crowd.labels.end(), [&](const QRectF &t) { return box.intersects(t); });
}

bool crosses(const QRectF &box, const QLineF &line)
{
    if (box.contains(line.p1()) || box.contains(line.p2()))
        return true;
    const QLineF sides[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    return std::any_of(std::begin(sides), std::end(sides),
                       [&](const QLineF &side) { return side.intersects(line, nullptr) == QLineF::BoundedIntersection; });
}

bool coversALine(const QRectF &box, const Crowd &crowd)
{
    return std::any_of(crowd.lines.begin(), crowd.lines.end(), [&](const QLineF &line) { return crosses(box, line); });
}

// The lines of a measurement on the painter; an ellipse as sixteen chords.
void addLines(std::vector<QLineF> &lines, const Measurement &m, const std::function<QPointF(QPointF)> &map)
{
    const auto at = [&](int i) { return map(QPointF(m.points[size_t(i)]) + QPointF(0.5, 0.5)); };
    switch (m.kind) {
    case MeasureKind::Distance: lines.emplace_back(at(0), at(1)); return;
    case MeasureKind::Angle:
        lines.emplace_back(at(0), at(1));
        lines.emplace_back(at(1), at(2));
        return;
    case MeasureKind::LineAngle:
        lines.emplace_back(at(0), at(1));
        lines.emplace_back(at(2), at(3));
        return;
    case MeasureKind::RectangleRegion:
    case MeasureKind::EllipseRegion: break;
    }
    const QRect b = regionBounds(m);
    const QRectF r = QRectF(map(b.topLeft()), map(QPointF(b.right() + 1, b.bottom() + 1))).normalized();
    if (m.kind == MeasureKind::RectangleRegion) {
        lines.insert(lines.end(), {{r.topLeft(), r.topRight()},
                                   {r.topRight(), r.bottomRight()},
                                   {r.bottomRight(), r.bottomLeft()},
                                   {r.bottomLeft(), r.topLeft()}});
        return;
    }
    const auto round = [&](int i) {
        const double t = i * std::numbers::pi / 8;
        return r.center() + QPointF(r.width() / 2 * std::cos(t), r.height() / 2 * std::sin(t));
    };
    for (int i = 0; i < 16; ++i)
        lines.emplace_back(round(i), round(i + 1));
}

// The place for a label of `usual`'s size nearest to `usual` that covers
// no label of `crowd`: its usual place (slid inside `bounds`, and then off
// the lines if that put it on one), or beside, below or above one of them,
// or on the other side of `anchor` (`usual` hangs `offset` from it). Of
// those a place inside `bounds` wins over any outside, and one off the lines
// over one a little nearer; below all the others there is always room, if
// need be outside.
QRectF freePlace(const QRectF &usual, QPointF anchor, QPointF offset, const Crowd &crowd, const QRectF &bounds,
                 double gap)
{
    const QRectF wanted = keptInside(usual, bounds);
    if (coversNoLabel(wanted, crowd) && (wanted == usual || !coversALine(wanted, crowd)))
        return wanted;
    const double w = usual.width(), h = usual.height();
    const double sides[] = {usual.left(), anchor.x() - offset.x() - w};
    const double heights[] = {usual.top(), anchor.y() - offset.y() - h};
    const auto inside = [&](const QRectF &r) { return bounds.isEmpty() || keptInside(r, bounds) == r; };
    QRectF best;
    double bestCost = std::numeric_limits<double>::infinity();
    const auto consider = [&](double x, double y) {
        const QRectF r(x, y, w, h);
        for (const QRectF &c : {keptInside(r, bounds), r}) {
            if (!coversNoLabel(c, crowd))
                continue;
            const QPointF d = c.center() - wanted.center();
            // Off the lines is worth going two labels' heights further.
            const double cost =
                std::hypot(d.x(), d.y()) + (coversALine(c, crowd) ? 2 * h : 0) + (inside(c) ? 0 : 1e9);
            if (cost < bestCost) {
                bestCost = cost;
                best = c;
            }
        }
    };
    // On either side of the anchor at the usual height or above it; on
    // either side below or above each label; beside each label at the usual
    // height or above it. Every label against every other would be a square
    // more places, too many to paint with.
    double lowest = usual.top();
    for (const double x : sides)
        for (const double y : heights)
            consider(x, y);
    for (const QRectF &t : crowd.labels) {
        for (const double y : {t.bottom() + gap, t.top() - gap - h}) {
            for (const double x : sides)
                consider(x, y);
            consider(t.left(), y);
        }
        for (const double x : {t.right() + gap, t.left() - gap - w})
            for (const double y : heights)
                consider(x, y);
        lowest = std::max(lowest, t.bottom() + gap);
    }
    consider(usual.left(), lowest);
    return best;
}

}  // namespace

MeasureSource greySource(QImage picture)
{
    MeasureSource source;
    if (picture.isNull())
        return source;
    source.region = [picture = picture.convertToFormat(QImage::Format_RGB32)](QRect bounds, RegionShape shape) {
        return regionStats(
            bounds, shape, picture.size(),
            [&picture](int x, int y) {
                return double(qGray(reinterpret_cast<const QRgb *>(picture.constScanLine(y))[x]));
            },
            {});
    };
    return source;
}

QString measureLabel(const Measurement &m, const MeasureSource &source, const MeasureWords &words)
{
    switch (m.kind) {
    case MeasureKind::Distance: return lengthText(distance(m.points[0], m.points[1], source.spacing), source, words);
    case MeasureKind::Angle:
        return number(angleDegrees(m.points[1], m.points[0], m.points[2], source.spacing)) + QChar(0x00B0);
    case MeasureKind::LineAngle: return number(lineAngle(m, source.spacing)) + QChar(0x00B0);
    case MeasureKind::RectangleRegion:
    case MeasureKind::EllipseRegion: break;
    }
    const QRect bounds = regionBounds(m);
    RegionStats stats;
    if (source.region)
        stats = source.region(bounds, regionShape(m));
    else
        stats = regionStats(bounds, regionShape(m), {}, {}, source.spacing);
    const QString unit = source.unit.isEmpty() ? QString() : " " + source.unit;
    const Measured &area = stats.area;
    const QString areaText = words.area + " " + number(area.value) +
                             (area.millimetres ? QString(" mm") + QChar(0x00B2)
                                               : " px" + QString(QChar(0x00B2)) + " (" + words.noSpacing + ")");
    if (!source.region || stats.pixels == 0)
        return areaText;
    return words.mean + " " + number(stats.mean) + unit + "  " + words.sd + " " + number(stats.sd) + unit + "\n" +
           words.min + " " + number(stats.min) + unit + "  " + words.max + " " + number(stats.max) + unit + "\n" +
           areaText;
}

std::vector<ShownMeasure> labelled(const Measurements &measurements, const MeasureSource &source,
                                   const MeasureWords &words)
{
    std::vector<ShownMeasure> shown;
    shown.reserve(measurements.size());
    for (const Measurement &m : measurements)
        shown.push_back({m, measureLabel(m, source, words)});
    return shown;
}

// A point names a pixel: its centre goes where the view takes it, and the
// pixel whose centre that is is the point's place.
std::vector<ShownMeasure> viewedMeasures(std::vector<ShownMeasure> shown, QSize source, ItemView view)
{
    if (view.plain())
        return shown;
    const QPointF half(0.5, 0.5);
    for (ShownMeasure &s : shown)
        for (int i = 0; i < measurePoints(s.measurement.kind); ++i) {
            QPoint &point = s.measurement.points[size_t(i)];
            const QPointF centre = toViewed(QPointF(point) + half, source, view) - half;
            point = QPoint(int(std::lround(centre.x())), int(std::lround(centre.y())));
        }
    return shown;
}

std::vector<PlacedLabel> placeLabels(const std::vector<ShownMeasure> &shown,
                                     const std::function<QPointF(QPointF)> &map, const QFont &font,
                                     const QPaintDevice *device, double scale, QRectF bounds)
{
    const QFontMetricsF metrics(labelFont(font, scale), device);
    const double pad = 2 * scale, gap = 2 * scale;
    const QPointF offset(6 * scale, 4 * scale);
    std::vector<PlacedLabel> placed;
    placed.reserve(shown.size());
    Crowd crowd;
    for (const ShownMeasure &s : shown)
        addLines(crowd.lines, s.measurement, map);
    for (const ShownMeasure &s : shown) {
        PlacedLabel label;
        label.anchor = labelPlace(s.measurement, map);
        if (!s.label.isEmpty()) {
            const QStringList lines = s.label.split('\n');
            double width = 0;
            for (const QString &line : lines)
                width = std::max(width, metrics.horizontalAdvance(line));
            const QRectF usual(label.anchor + offset,
                               QSizeF(width + 2 * pad, metrics.height() * double(lines.size()) + 2 * pad));
            label.box = freePlace(usual, label.anchor, offset, crowd, bounds, gap);
            label.moved = label.box != keptInside(usual, bounds);
            crowd.labels.push_back(label.box);
        }
        placed.push_back(label);
    }
    return placed;
}

void paintMeasurements(QPainter &p, const std::vector<ShownMeasure> &shown,
                       const std::function<QPointF(QPointF)> &map, QRectF bounds, double scale)
{
    if (shown.empty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double tick = 4 * scale;
    for (const ShownMeasure &s : shown) {
        const Measurement &m = s.measurement;
        p.setPen(QPen(markColour(m.colour), std::max(1.0, 1.5 * scale)));
        p.setBrush(Qt::NoBrush);
        const auto at = [&](int i) { return map(QPointF(m.points[size_t(i)]) + QPointF(0.5, 0.5)); };
        switch (m.kind) {
        case MeasureKind::Distance: drawTickedLine(p, at(0), at(1), tick); break;
        case MeasureKind::Angle:
            p.drawLine(at(0), at(1));
            p.drawLine(at(1), at(2));
            break;
        case MeasureKind::LineAngle:
            drawTickedLine(p, at(0), at(1), tick);
            drawTickedLine(p, at(2), at(3), tick);
            break;
        case MeasureKind::RectangleRegion:
        case MeasureKind::EllipseRegion: {
            // The outline around the pixels counted: their outer edges.
            const QRect b = regionBounds(m);
            const QRectF r = QRectF(map(b.topLeft()), map(QPointF(b.right() + 1, b.bottom() + 1))).normalized();
            if (m.kind == MeasureKind::EllipseRegion)
                p.drawEllipse(r);
            else
                p.drawRect(r);
            break;
        }
        }
    }
    // The labels over every line and every joining line, so that nothing
    // crosses one.
    const std::vector<PlacedLabel> placed = placeLabels(shown, map, p.font(), p.device(), scale, bounds);
    for (size_t i = 0; i < shown.size(); ++i) {
        const PlacedLabel &label = placed[i];
        if (label.box.isEmpty() || !label.moved)
            continue;
        const QRectF &b = label.box;
        const QPointF a = label.anchor;
        p.setPen(QPen(markColour(shown[i].measurement.colour), std::max(1.0, scale)));
        p.drawLine(a, QPointF(std::clamp(a.x(), b.left(), b.right()), std::clamp(a.y(), b.top(), b.bottom())));
    }
    const QFont font = labelFont(p.font(), scale);
    p.setFont(font);
    const QFontMetricsF metrics(font, p.device());
    const double pad = 2 * scale;
    for (size_t i = 0; i < shown.size(); ++i) {
        const PlacedLabel &label = placed[i];
        if (label.box.isEmpty())
            continue;
        const QColor colour = markColour(shown[i].measurement.colour);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 170));
        p.drawRect(label.box);
        // Blue and black pens would not read on the dark box: white there.
        p.setPen(qGray(colour.rgb()) < 60 ? QColor(Qt::white) : colour);
        const QStringList lines = shown[i].label.split('\n');
        for (int j = 0; j < lines.size(); ++j)
            p.drawText(QPointF(label.box.left() + pad, label.box.top() + pad + metrics.ascent() + j * metrics.height()),
                       lines[j]);
    }
    p.restore();
}

int measureNear(const Measurements &measurements, QPoint point, double reach)
{
    int best = -1;
    double nearest = reach;
    for (size_t i = 0; i < measurements.size(); ++i) {
        const double d = distanceTo(measurements[i], point);
        if (d <= nearest) {
            nearest = d;
            best = int(i);
        }
    }
    return best;
}

}  // namespace imagora
