#include "picture/measure_marks.h"

#include "picture/marks.h"
#include "picture/orientation.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

void paintMeasurements(QPainter &p, const std::vector<ShownMeasure> &shown,
                       const std::function<QPointF(QPointF)> &map, double scale)
{
    if (shown.empty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(std::max(6, int(std::lround(12 * scale))));
    p.setFont(font);
    const QFontMetricsF metrics(font, p.device());
    const double tick = 4 * scale;
    for (const ShownMeasure &s : shown) {
        const Measurement &m = s.measurement;
        const QColor colour = markColour(m.colour);
        p.setPen(QPen(colour, std::max(1.0, 1.5 * scale)));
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
        if (s.label.isEmpty())
            continue;
        const QStringList lines = s.label.split('\n');
        double width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        const double pad = 2 * scale;
        const QRectF box(labelPlace(m, map) + QPointF(6 * scale, 4 * scale),
                         QSizeF(width + 2 * pad, metrics.height() * lines.size() + 2 * pad));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 170));
        p.drawRect(box);
        // Blue and black pens would not read on the dark box: white there.
        p.setPen(qGray(colour.rgb()) < 60 ? QColor(Qt::white) : colour);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPointF(box.left() + pad, box.top() + pad + metrics.ascent() + i * metrics.height()),
                       lines[i]);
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
