/*
 * Brings window rectangles onto the screen areas as they are now. keptOnScreen picks the area a
 * rectangle overlaps most and hands it to fitted, which shrinks and shifts it inside that area
 * below a title-bar margin. besideOrOver tries a place right of the owner, then left, then centred
 * over the picture, and always passes the result through the same fitting.
 */
#include "window/screen_place.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace imagora {

namespace {

int overlap(QRect a, QRect b)
{
    const QRect common = a.intersected(b);
    // The overlap is measured as an area in pixels; disjoint rectangles give 0.
    return common.isEmpty() ? 0 : common.width() * common.height();
}

// `wanted` shifted (and shrunk when needed) so that it and the title bar
// above it lie inside `area`.
QRect fitted(QRect wanted, QRect area, int titleHeight)
{
    const QRect inner = area.adjusted(0, titleHeight, 0, 0);
    // Width is kept between 1 and the inner width, so a too-wide window is narrowed to the area.
    wanted.setWidth(std::clamp(wanted.width(), 1, inner.width()));
    wanted.setHeight(std::clamp(wanted.height(), 1, inner.height()));
    // The largest allowed left keeps the right edge inside: inner 0..1919 with width 800 allows
    // left up to 1120, so a left of 1500 becomes 1120.
    wanted.moveLeft(std::clamp(wanted.left(), inner.left(), inner.right() - wanted.width() + 1));
    wanted.moveTop(std::clamp(wanted.top(), inner.top(), inner.bottom() - wanted.height() + 1));
    return wanted;
}

}  // namespace

QRect keptOnScreen(QRect wanted, const QList<QRect> &areas, int titleHeight)
{
    if (areas.isEmpty())
        return wanted;
    // Only a strictly larger overlap replaces the first area, so the first wins ties and also wins
    // when nothing overlaps.
    const QRect *best = &areas.front();
    for (const QRect &area : areas)
        if (overlap(wanted, area) > overlap(wanted, *best))
            best = &area;
    return fitted(wanted, *best, titleHeight);
}

QRect keptOnScreen(QRect wanted, int titleHeight)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return keptOnScreen(wanted, areas, titleHeight);
}

QPoint besideOrOver(QSize size, QRect owner, QRect picture, QRect area, int titleHeight)
{
    const int gap = 8;
    // First try: 8 pixels right of the owner, tops aligned.
    QRect place(QPoint(owner.right() + 1 + gap, owner.top()), size);
    if (!area.contains(place)) {
        // Second try: mirrored to the owner's left with the same gap.
        place.moveRight(owner.left() - 1 - gap);
        if (!area.contains(place))
            place.moveCenter(picture.center());
    }
    // Even the centred place is fitted, so a window larger than the area is shrunk in the check
    // but only its corner is returned.
    return fitted(place, area, titleHeight).topLeft();
}

}  // namespace imagora
