/*
 * Plays a metafile onto a white 32-bit canvas. It tries the EMF header first and falls back to
 * WMF, then sizes the canvas from the natural size. It builds a Device whose frame maps metafile
 * device pixels onto the canvas, and keeps the picture only when some record drew.
 */
#include "metafile/render.h"

#include "metafile/play.h"

#include <algorithm>
#include <cmath>

namespace imagora {

Metafile playMetafile(std::span<const uint8_t> bytes)
{
    using namespace meta;
    const auto emf = emfLayout(bytes);
    const auto layout = emf ? emf : wmfLayout(bytes);
    Metafile result;
    if (!layout)
        return result;
    result.recognised = true;
    const QSizeF natural = layout->size;
    // Example: a natural size of 8192 by 2048 gives shrink 0.5 and a 4096 by 1024 canvas; smaller
    // pictures keep their size.
    const double shrink = std::min(1.0, kMetafileSideLimit / std::max(natural.width(), natural.height()));
    const QSize size(std::max(1, int(std::lround(natural.width() * shrink))),
                     std::max(1, int(std::lround(natural.height() * shrink))));
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return result;
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform frame = layout->toNatural * QTransform::fromScale(size.width() / natural.width(),
                                                                        size.height() / natural.height());
    Device device(painter, frame, layout->mapping, layout->objects);
    result.skipped = emf ? playEmf(bytes, *layout, device) : playWmf(bytes, *layout, device);
    painter.end();
    if (device.drawn() > 0)
        result.picture = std::move(canvas);
    return result;
}

}  // namespace imagora
