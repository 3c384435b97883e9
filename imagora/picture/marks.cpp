/*
 * Reads, writes, picks and draws the marks and curve strokes kept in two raw byte blocks, and maps
 * points between picture and panel. Every field is a little-endian int32 read and written through
 * getInt and putInt. markAt and curvePairs are the checks that reject unsound entries or headers,
 * and the pickers and painters go through them before using the bytes. Drawing takes each point
 * through a caller's map, so paintMarks serves the panel layer built by marksLayer as well as
 * other painters.
 */
#include "picture/marks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace imagora {

namespace {

// Bytes per mark table entry: the shape byte, three bytes that putMark leaves zero, then six int32
// fields (colour, width, left, top, right, bottom).
constexpr int kEntrySize = 28;
// Coordinates must lie strictly inside plus or minus 2^24 (see inRange); anything farther out
// makes an entry or point unsound.
constexpr int32_t kCoordinateLimit = 1 << 24;

// Little-endian: byte 0 is the lowest, so the bytes 01 02 00 00 read as 0x201, which is 513.
int32_t getInt(const uint8_t *at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | at[i];
    return int32_t(v);
}

void putInt(uint8_t *at, int32_t value)
{
    const auto v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

bool inRange(int32_t v) { return v > -kCoordinateLimit && v < kCoordinateLimit; }

// The shape characters of a mark table entry.
constexpr uint8_t kRectangleByte = '0', kEllipseByte = '4';

std::optional<MarkShape> shapeOfByte(uint8_t byte)
{
    if (byte == kRectangleByte)
        return MarkShape::Rectangle;
    if (byte == kEllipseByte)
        return MarkShape::Ellipse;
    return std::nullopt;
}

// 0 (a free entry) for `Curve`, which is no mark's shape.
uint8_t byteOfShape(MarkShape shape)
{
    switch (shape) {
    case MarkShape::Rectangle:
        return kRectangleByte;
    case MarkShape::Ellipse:
        return kEllipseByte;
    case MarkShape::Curve:
        return 0;
    }
    return 0;
}

// v times to over from, rounded to the nearest integer with halves away from zero. `from` must not
// be 0; the callers return early on empty sizes. Example: scaled(100, 2000, 400) is 500.
int scaled(int v, int to, int from) { return int(std::lround(double(v) * to / from)); }

}  // namespace

QColor markColour(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

uint32_t markValue(const QColor &colour)
{
    return uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
}

// An entry counts as used whenever its shape byte is nonzero, even when markAt would reject it;
// paintMarks counts such entries as unsound.
bool markUsed(const MarkTable &table, int index) { return table[size_t(index * kEntrySize)] != 0; }

// All fields are read before the checks. A free entry (byte 0) fails the shape check. The corners
// are ordered with min and max, so a rectangle stored right to left still spans both corners.
std::optional<Mark> markAt(const MarkTable &table, int index)
{
    const uint8_t *entry = table.data() + index * kEntrySize;
    const std::optional<MarkShape> shape = shapeOfByte(entry[0]);
    Mark mark;
    mark.colour = uint32_t(getInt(entry + 4));
    mark.width = getInt(entry + 8);
    const int32_t l = getInt(entry + 12), t = getInt(entry + 16), r = getInt(entry + 20), b = getInt(entry + 24);
    if (!shape || mark.width < 1 || mark.width > 3)
        return std::nullopt;
    mark.shape = *shape;
    if (!inRange(l) || !inRange(t) || !inRange(r) || !inRange(b))
        return std::nullopt;
    mark.rect = QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r), std::max(t, b)));
    return mark;
}

int freeMark(const MarkTable &table)
{
    for (int i = 0; i < kMarkEntries; ++i)
        if (!markUsed(table, i))
            return i;
    return -1;
}

void putMark(MarkTable &table, int index, const Mark &mark)
{
    uint8_t *entry = table.data() + index * kEntrySize;
    // Zeroing first means a Curve shape (byte 0) leaves a fully free entry, and no stale bytes
    // remain in the unused bytes 1..3.
    std::memset(entry, 0, kEntrySize);
    entry[0] = byteOfShape(mark.shape);
    if (entry[0] == 0)
        return;
    putInt(entry + 4, int32_t(mark.colour));
    putInt(entry + 8, mark.width);
    putInt(entry + 12, mark.rect.left());
    putInt(entry + 16, mark.rect.top());
    putInt(entry + 20, mark.rect.right());
    putInt(entry + 24, mark.rect.bottom());
}

namespace {

// How far `p` lies from the segment a..b.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    // t is the projection of p onto the line, clamped to 0..1 so the nearest point stays on the
    // segment. A zero-length segment measures the distance to a.
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// How far `p` lies from the outline of a mark.
double outlineDistance(const Mark &mark, QPointF p)
{
    const QRectF r = QRectF(mark.rect).normalized();
    if (mark.shape == MarkShape::Ellipse) {
        const double a = r.width() / 2, b = r.height() / 2;
        // A flat ellipse is measured against its diagonal, the line it collapses to.
        if (a <= 0 || b <= 0)
            return segmentDistance(p, r.topLeft(), r.bottomRight());
        // Example: a rect spanning 0..9 gives a = 5 with the centre at 5. The point (15, 5) has dx
        // = 2, so its distance is |2 - 1| times 5, which is 5.
        const double dx = (p.x() - r.center().x()) / a, dy = (p.y() - r.center().y()) / b;
        // Along the ray from the centre, scaled back to pixels by the smaller radius.
        return std::abs(std::hypot(dx, dy) - 1) * std::min(a, b);
    }
    const QPointF c[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    double d = std::numeric_limits<double>::max();
    for (int i = 0; i < 4; ++i)
        d = std::min(d, segmentDistance(p, c[i], c[(i + 1) % 4]));
    return d;
}

}  // namespace

int markNear(const MarkTable &table, QPoint point, double reach)
{
    int found = -1;
    double best = reach;
    for (int i = 0; i < kMarkEntries; ++i) {
        const auto mark = markAt(table, i);
        if (!mark)
            continue;
        const double d = outlineDistance(*mark, point);
        // With <= a later entry at an equal distance wins, and starting best at reach leaves out
        // anything farther away.
        if (d <= best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int strokeNear(const CurveBlock &curves, QPoint point, double reach)
{
    const int count = curvePairs(curves);
    int found = -1, stroke = -1;
    double best = reach;
    bool first = true;
    QPoint last;
    // Index 0 is the header. Points met before any colour pair belong to no stroke and are skipped
    // here.
    for (int i = 1; i < count; ++i) {
        const QPoint pair = curvePair(curves, i);
        if (pair.x() == -1) {
            stroke = i;
            first = true;
            continue;
        }
        if (stroke < 0)
            continue;
        // A stroke's first point is measured as a zero-length segment, so a one-point stroke can
        // still be picked; each later point measures the line from the point before it.
        const double d = segmentDistance(point, first ? QPointF(pair) : QPointF(last), pair);
        if (d <= best) {
            best = d;
            found = stroke;
        }
        first = false;
        last = pair;
    }
    return found;
}

void removeStroke(CurveBlock &curves, int index)
{
    const int count = curvePairs(curves);
    // Only a colour pair within the used pairs starts a stroke; any other index leaves the block
    // as it is.
    if (index < 1 || index >= count || curvePair(curves, index).x() != -1)
        return;
    // Example: with count 10 and a stroke whose colour pair is 3 and whose points are 4 and 5, end
    // is 6. Pairs 6..9 move to 3..6, pairs 7..9 are zeroed, and the header's count becomes 7.
    int end = index + 1;
    while (end < count && curvePair(curves, end).x() != -1)
        ++end;
    // The pairs after the stroke move down over it; the rest is cleared.
    std::memmove(curves.data() + index * 8, curves.data() + end * 8, size_t(count - end) * 8);
    std::memset(curves.data() + (count - (end - index)) * 8, 0, size_t(end - index) * 8);
    putInt(curves.data() + 4, count - (end - index));
}

int curvePairs(const CurveBlock &curves)
{
    const int32_t count = getInt(curves.data() + 4);
    // The header is pair 0: x must be -2, and y is the count including the header itself, so 1
    // means no strokes. Any other header gives 0, which beginStroke and addCurvePoint take as a
    // refusal.
    if (getInt(curves.data()) != -2 || count < 1 || count > kCurvePairs)
        return 0;
    return count;
}

QPoint curvePair(const CurveBlock &curves, int index)
{
    // No bounds check is made: callers keep the index below curvePairs.
    return {getInt(curves.data() + index * 8), getInt(curves.data() + index * 8 + 4)};
}

namespace {

void appendPair(CurveBlock &curves, QPoint pair)
{
    // No room check is made here: beginStroke and addCurvePoint have already checked that the new
    // pairs fit within kCurvePairs.
    const int count = curvePairs(curves);
    putInt(curves.data() + count * 8, pair.x());
    putInt(curves.data() + count * 8 + 4, pair.y());
    putInt(curves.data() + 4, count + 1);
}

}  // namespace

bool beginStroke(CurveBlock &curves, uint32_t colour, QPoint point)
{
    const int count = curvePairs(curves);
    // The colour pair and the first point go in together, so no stroke is ever a colour pair
    // alone.
    if (count == 0 || count + 2 > kCurvePairs)
        return false;
    appendPair(curves, {-1, int(colour)});
    appendPair(curves, point);
    return true;
}

bool addCurvePoint(CurveBlock &curves, QPoint point)
{
    const int count = curvePairs(curves);
    if (count == 0 || count + 1 > kCurvePairs)
        return false;
    appendPair(curves, point);
    return true;
}

QRect screenRect(QSize picture, QSize client, bool trueSize)
{
    // With nothing to fit, the panel fills the client.
    if (picture.isEmpty() || client.isEmpty())
        return {QPoint(0, 0), client};
    if (trueSize) {
        // A picture larger than the client starts at 0 and runs past the right or bottom edge.
        const int left = std::max(0, (client.width() - picture.width()) / 2);
        const int top = std::max(0, (client.height() - picture.height()) / 2);
        return {left, top, picture.width(), picture.height()};
    }
    QSize size;
    // A picture relatively wider than the client fills its width, otherwise its height. Example: a
    // 2000x1000 picture in an 800x600 client compares 2 with 1.33, so the panel is 800x400 at (0,
    // 100).
    if (double(picture.width()) / picture.height() >= double(client.width()) / client.height())
        size = QSize(client.width(), scaled(picture.height(), client.width(), picture.width()));
    else
        size = QSize(scaled(picture.width(), client.height(), picture.height()), client.height());
    return {(client.width() - size.width()) / 2, (client.height() - size.height()) / 2, size.width(), size.height()};
}

QPoint toPicture(QPoint p, QSize picture, QSize screen)
{
    // Empty sizes return the point unchanged, which keeps scaled from dividing by zero.
    if (screen.isEmpty() || picture.isEmpty())
        return p;
    return {scaled(p.x(), picture.width(), screen.width()), scaled(p.y(), picture.height(), screen.height())};
}

QPoint toScreen(QPoint p, QSize picture, QSize screen)
{
    if (screen.isEmpty() || picture.isEmpty())
        return p;
    return {scaled(p.x(), screen.width(), picture.width()), scaled(p.y(), screen.height(), picture.height())};
}

int paintMarks(QPainter &p, const MarkTable &table, const CurveBlock &curves, int curveWidth,
               const std::function<QPoint(QPoint)> &map, double penScale)
{
    int bad = 0;
    // Outlines only: no brush fills the shapes.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < kMarkEntries; ++i) {
        // Free entries are skipped silently; used but unsound ones add to the returned count.
        if (!markUsed(table, i))
            continue;
        const auto mark = markAt(table, i);
        if (!mark) {
            ++bad;
            continue;
        }
        p.setPen(QPen(markColour(mark->colour), mark->width * penScale));
        const QRect r(map(mark->rect.topLeft()), map(mark->rect.bottomRight()));
        switch (mark->shape) {
        case MarkShape::Ellipse:
            p.drawEllipse(r);
            break;
        case MarkShape::Rectangle:
        case MarkShape::Curve:  // not from a mark table
            p.drawRect(r);
            break;
        }
    }
    // Until the first colour pair the pen is white. The curve width is held to 1..3, the same
    // range as a mark's.
    QPen pen(markColour(0xFFFFFF), std::clamp(curveWidth, 1, 3) * penScale);
    QPoint last;
    bool move = true;
    const int count = curvePairs(curves);
    for (int i = 1; i < count; ++i) {
        const QPoint pair = curvePair(curves, i);
        if (pair.x() == -1) {
            pen.setColor(markColour(uint32_t(pair.y())));
            // A colour pair starts a new stroke, so its first point is not joined to the last
            // point of the stroke before it.
            move = true;
            continue;
        }
        // An unsound point is counted and breaks the line: the next sound point starts afresh
        // instead of joining across the gap.
        if (!inRange(pair.x()) || !inRange(pair.y())) {
            ++bad;
            move = true;
            continue;
        }
        const QPoint at = map(pair);
        if (!move) {
            // The pen is set again before each line because a colour pair may have changed its
            // colour.
            p.setPen(pen);
            p.drawLine(last, at);
        }
        last = at;
        move = false;
    }
    return bad;
}

QImage marksLayer(const MarkTable &table, const CurveBlock &curves, int curveWidth, QSize picture,
                  QSize screen, int *skipped, QRect part)
{
    // A null part means the whole panel.
    if (part.isNull())
        part = QRect(QPoint(0, 0), screen);
    // Transparent black: pens or-ed onto it get their colour and full
    // opacity, and what no pen touched stays transparent.
    QImage layer(part.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return layer;
    layer.fill(Qt::transparent);
    int bad = 0;
    {
        // The painter lives only in this scope, so its painting has ended before the layer is
        // returned.
        QPainter p(&layer);
        // Or-ing means overlapping pens combine their bits instead of the later pen covering the
        // earlier one.
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        // Subtracting part's top-left puts the part's origin at the layer's (0, 0).
        bad = paintMarks(p, table, curves, curveWidth, [&](QPoint at) { return toScreen(at, picture, screen) - part.topLeft(); });
    }
    if (skipped)
        *skipped = bad;
    return layer;
}

}  // namespace imagora
