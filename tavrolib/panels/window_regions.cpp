// Module C00: the shape of a window of this process (an ellipse, the whole
// rectangle or a rectangle with round corners), as a mask on its widget.
#include "tavrolib/c00_windows.h"

#include "panels/gui_access.h"
#include "panels/qt_window.h"

#include <QPainterPath>
#include <QRegion>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdint>

using namespace tavro;

namespace {

// Radius of the round corners in pixels; a small window gets at most half
// its shorter side.
constexpr int kCornerRadius = 12;

enum class Shape { Ellipse, Rectangle, RoundCorners };

QRegion regionOf(Shape shape, const QRect &rect)
{
    switch (shape) {
    case Shape::Ellipse:
        return QRegion(rect, QRegion::Ellipse);
    case Shape::Rectangle:
        return QRegion(rect);
    case Shape::RoundCorners: {
        qreal radius = std::min<qreal>(kCornerRadius, std::min(rect.width(), rect.height()) / 2.0);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect), radius, radius);
        return QRegion(path.toFillPolygon().toPolygon());
    }
    }
    return QRegion(rect);
}

// Shapes the window `window` to its current size. 0 when it is no window
// of this process's Qt adapter, or when it lives on another thread.
TavroBool shapeWindow(TavroWindow window, Shape shape)
{
    try {
        if (window == 0 || window > UINT32_MAX || !panels::guiApplication())
            return 0;
        QWidget *widget = panels::QtWindow::widgetOf(static_cast<platform::WindowHandle>(window));
        if (!widget || widget->thread() != QThread::currentThread())
            return 0;
        widget->setMask(regionOf(shape, widget->rect()));
        return 1;
    } catch (...) {
        return 0;
    }
}

}  // namespace

TAVRO_API TavroBool C00_SetWindowEliptic(TavroWindow window)
{
    return shapeWindow(window, Shape::Ellipse);
}

TAVRO_API TavroBool C00_SetWindowRectangular(TavroWindow window)
{
    return shapeWindow(window, Shape::Rectangle);
}

TAVRO_API TavroBool C00_SetWindowRoundCornered(TavroWindow window)
{
    return shapeWindow(window, Shape::RoundCorners);
}
