/*
 * Draws an overlay's corner lines and edge markers as white text outlined in translucent black,
 * clipped below the top margin. paintOverlay sizes one font from the area's height, derives line
 * spacing, margin and outline width from its metrics, and gives each line's baseline start to
 * outlined, which strokes and then fills the text's path.
 */
#include "picture/overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace imagora {

bool Overlay::empty() const
{
    // Empty when every corner list and every edge text is empty; paintOverlay then draws nothing.
    return std::all_of(corners.begin(), corners.end(), [](const QStringList &l) { return l.isEmpty(); }) &&
           std::all_of(edges.begin(), edges.end(), [](const QString &e) { return e.isEmpty(); });
}

namespace {

// One line at `at` (its baseline's left end), outlined.
void outlined(QPainter &painter, QPointF at, const QString &text, const QFont &font, qreal outline)
{
    QPainterPath path;
    path.addText(at, font, text);
    // Stroking before filling lets the white fill cover the inner half of the outline, leaving a
    // dark ring around the letters.
    painter.strokePath(path, QPen(QColor(0, 0, 0, 200), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
}

}  // namespace

void paintOverlay(QPainter &painter, const QRect &area, const Overlay &overlay, int topMargin)
{
    // Empty when the top margin reaches the area's height, and then nothing is drawn.
    const QRect inside = area.adjusted(0, topMargin, 0, 0);
    if (overlay.empty() || inside.isEmpty())
        return;
    // Saved so the clip and render hint set here do not outlive the call.
    painter.save();
    painter.setClipRect(inside);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // An area 1000 pixels high gives 20-pixel type; one 400 high would give 8, raised to 11.
    font.setPixelSize(std::max(11, area.height() / 50));
    const QFontMetricsF metrics(font, painter.device());
    // The margin is one average character width from each edge; the outline is a sixth of the line
    // spacing, at least 2.
    const qreal line = metrics.lineSpacing(), margin = metrics.averageCharWidth(), outline = std::max(2.0, line / 6);
    for (int corner = 0; corner < 4; ++corner) {
        const QStringList &lines = overlay.corners[size_t(corner)];
        const bool right = corner == Overlay::TopRight || corner == Overlay::BottomRight;
        const bool bottom = corner == Overlay::BottomLeft || corner == Overlay::BottomRight;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qreal width = metrics.horizontalAdvance(lines[i]);
            const qreal x = right ? inside.right() - margin - width : inside.left() + margin;
            const qreal y = bottom ? inside.bottom() - margin - metrics.descent() - (lines.size() - 1 - i) * line
                                   : inside.top() + margin + metrics.ascent() + i * line;
            outlined(painter, {x, y}, lines[i], font, outline);
        }
    }
    const QPointF centre = QRectF(inside).center();
    for (int edge = 0; edge < 4; ++edge) {
        const QString &text = overlay.edges[size_t(edge)];
        if (text.isEmpty())
            continue;
        const qreal width = metrics.horizontalAdvance(text);
        QPointF at;
        switch (edge) {
        // Side markers sit at the vertical middle, their baseline half the ascent below the
        // centre; top and bottom markers are centred horizontally.
        case Overlay::Left: at = {inside.left() + margin, centre.y() + metrics.ascent() / 2}; break;
        case Overlay::Right: at = {inside.right() - margin - width, centre.y() + metrics.ascent() / 2}; break;
        case Overlay::Top: at = {centre.x() - width / 2, inside.top() + margin + metrics.ascent()}; break;
        case Overlay::Bottom: at = {centre.x() - width / 2, inside.bottom() - margin - metrics.descent()}; break;
        }
        outlined(painter, at, text, font, outline);
    }
    painter.restore();
}

}  // namespace imagora
