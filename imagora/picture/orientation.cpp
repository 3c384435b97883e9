/*
 * Maps pictures, points, rectangles and a record's marks and curve pairs between source and viewed
 * coordinates. Going to the view mirrors first, across the source width, then makes quarterTurns
 * clockwise turns; going back undoes the turns from the viewed size and mirrors last. viewMarks
 * rewrites the mark table and curve block in place through the same point mapping.
 */
#include "picture/orientation.h"

#include "picture/marks.h"

#include <QTransform>

#include <algorithm>

namespace imagora {

namespace {

template <typename Point>
Point turnRight(Point p, QSize size) { return {size.height() - p.y(), p.x()}; }
// Undoes turnRight when `size` is the turned size: (H - y, x) in H x W comes back to (x, y).
template <typename Point>
Point turnLeft(Point p, QSize size) { return {p.y(), size.width() - p.x()}; }
template <typename Point>
Point mirror(Point p, QSize size) { return {size.width() - p.x(), p.y()}; }

template <typename Point>
Point viewedPoint(Point p, QSize source, ItemView view)
{
    if (view.mirrored)
        p = mirror(p, source);
    QSize size = source;
    // Each turn swaps width and height, so the next turn works in the size of the already turned
    // picture.
    for (int i = 0; i < view.quarterTurns; ++i) {
        p = turnRight(p, size);
        size.transpose();
    }
    return p;
}

QRect cornersRect(QPoint a, QPoint b)
{
    // Mapping can swap which corner is the top left; taking the minima and maxima restores a
    // normalised rectangle.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Reads four bytes with the byte at `at` least significant, so 0x10 0 0 0 gives 16 and four 0xFF
// bytes give -1.
int32_t pairValue(const CurveBlock &curves, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | curves[at + size_t(i)];
    return int32_t(v);
}

// Writes `value` back in the same byte order pairValue reads.
void putPairValue(CurveBlock &curves, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        curves[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

}  // namespace

QSize viewedSize(QSize source, ItemView view)
{
    // An odd number of quarter turns swaps width and height: 200 x 100 turned once is 100 x 200.
    return view.quarterTurns % 2 ? source.transposed() : source;
}

QImage viewed(QImage source, ItemView view)
{
    // Mirroring before turning keeps the pixels in step with viewedPoint's order.
    if (view.mirrored)
        source = std::move(source).mirrored(true, false);
    // Qt moves the pixels of a quarter turn without resampling.
    if (view.quarterTurns)
        source = source.transformed(QTransform().rotate(90.0 * view.quarterTurns));
    return source;
}

QImage unviewed(QImage shown, ItemView view)
{
    // Undoes viewed in the reverse order: turns back first, then mirrors.
    if (view.quarterTurns)
        shown = shown.transformed(QTransform().rotate(-90.0 * view.quarterTurns));
    if (view.mirrored)
        shown = std::move(shown).mirrored(true, false);
    return shown;
}

QPoint toViewed(QPoint p, QSize source, ItemView view)
{
    return viewedPoint(p, source, view);
}

QPointF toViewed(QPointF p, QSize source, ItemView view)
{
    return viewedPoint(p, source, view);
}

QPoint fromViewed(QPoint p, QSize source, ItemView view)
{
    // The turns are undone starting from the shown picture's size.
    QSize size = viewedSize(source, view);
    for (int i = 0; i < view.quarterTurns; ++i) {
        p = turnLeft(p, size);
        size.transpose();
    }
    return view.mirrored ? mirror(p, source) : p;
}

QRect toViewed(const QRect &r, QSize source, ItemView view)
{
    return cornersRect(toViewed(r.topLeft(), source, view), toViewed(r.bottomRight(), source, view));
}

QRect fromViewed(const QRect &r, QSize source, ItemView view)
{
    return cornersRect(fromViewed(r.topLeft(), source, view), fromViewed(r.bottomRight(), source, view));
}

void viewMarks(MarkTable &marks, CurveBlock &curves, QSize source, ItemView view)
{
    // A plain view moves nothing, so the tables stay as they are.
    if (view.plain())
        return;
    for (int i = 0; i < kMarkEntries; ++i)
        if (std::optional<Mark> mark = markAt(marks, i)) {
            mark->rect = toViewed(mark->rect, source, view);
            putMark(marks, i, *mark);
        }
    // Pair 0 is the header; a pair with x = -1 carries a stroke's colour.
    const int pairs = curvePairs(curves);
    for (int i = 1; i < pairs; ++i) {
        // Each pair takes eight bytes, x first and y four bytes later.
        const size_t at = size_t(i) * 8;
        const QPoint p(pairValue(curves, at), pairValue(curves, at + 4));
        if (p.x() == -1)
            continue;
        const QPoint moved = toViewed(p, source, view);
        putPairValue(curves, at, moved.x());
        putPairValue(curves, at + 4, moved.y());
    }
}

}  // namespace imagora
