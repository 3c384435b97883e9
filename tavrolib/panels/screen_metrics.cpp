// Module C00: colour depth, the work area of the screen, centring a
// rectangle and the position of the task bar (the desktop's panel).
#include "tavrolib/c00_windows.h"

#include "panels/gui_access.h"
#include "panels/screen_geometry.h"

#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>

using namespace tavro;

namespace {

// The work area of the primary screen (what panels and task bars leave
// free); an empty rectangle without a screen.
QRect workArea()
{
    QScreen *screen = panels::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect wholeScreen()
{
    QScreen *screen = panels::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void put(int32_t *out, int32_t value)
{
    if (out)
        *out = value;
}

// Clamps a 64-bit coordinate into the int32 range, e.g. 3000000000 becomes 2147483647.
int32_t saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

namespace tavro::panels {

QPoint centredPosition(int32_t width, int32_t height, const Area &area, const Area &keepInside)
{
    // The sums are done in 64 bits, so none overflows; e.g. 200 x 100 in the area 0, 0, 1000, 800
    // gives 400, 350.
    int64_t x = area.x + (area.width - width) / 2;
    int64_t y = area.y + (area.height - height) / 2;
    x = std::max<int64_t>(x, 0);
    y = std::max<int64_t>(y, 0);
    if (keepInside.width > 0 && keepInside.height > 0) {
        // min comes before max, so for a rectangle wider than keepInside the max wins; e.g. width
        // 1200 in 0..1000 gives min(x, -200), then max with 0, so x is 0.
        x = std::max(std::min(x, keepInside.x + keepInside.width - width), keepInside.x);
        y = std::max(std::min(y, keepInside.y + keepInside.height - height), keepInside.y);
    }
    return QPoint(saturated(x), saturated(y));
}

TaskBar taskBarOf(const QRect &screen, const QRect &workArea)
{
    TaskBar bar;
    if (screen.isEmpty() || workArea.isEmpty() || !screen.contains(workArea))
        return bar;
    // QRect's right() and bottom() are inclusive, so these differences are strip depths; e.g. a
    // screen 0..1919 with work-area right 1859 gives a right strip 60 wide starting at 1860.
    const int top = workArea.top() - screen.top();
    const int right = screen.right() - workArea.right();
    const int bottom = screen.bottom() - workArea.bottom();
    const int left = workArea.left() - screen.left();
    const TaskBar strips[] = {
        {1, QRect(screen.left(), screen.top(), screen.width(), top)},
        {2, QRect(workArea.right() + 1, screen.top(), right, screen.height())},
        {3, QRect(screen.left(), workArea.bottom() + 1, screen.width(), bottom)},
        {4, QRect(screen.left(), screen.top(), left, screen.height())},
    };
    const int depths[] = {top, right, bottom, left};
    int deepest = 0;
    // The search starts at 0 with a strict comparison, so when every depth is 0 the default bar
    // with edge 0 is kept.
    for (int i = 0; i < 4; ++i) {
        if (depths[i] > deepest) {
            deepest = depths[i];
            bar = strips[i];
        }
    }
    return bar;
}

}  // namespace tavro::panels

TAVRO_API int32_t C00_GetBitsPerPixel(uintptr_t dc)
{
    try {
        // With a device context the result is the depth of the device its active painter draws on,
        // or 0 when the context has no active painter.
        if (dc) {
            QPainter *painter = panels::activePainter(dc);
            return painter && painter->device() ? painter->device()->depth() : 0;
        }
        QScreen *screen = panels::primaryScreen();
        return screen ? screen->depth() : 0;
    } catch (...) {
        return 0;
    }
}

TAVRO_API int32_t C00_GetScreenMetrics(int32_t kind)
{
    try {
        // Kinds 1..4 select the work area's left, top, width and height; other kinds give 0, and
        // so does each kind when there is no screen.
        QRect area = workArea();
        switch (kind) {
        case 1:
            return area.left();
        case 2:
            return area.top();
        case 3:
            return area.width();
        case 4:
            return area.height();
        default:
            return 0;
        }
    } catch (...) {
        return 0;
    }
}

TAVRO_API void C00_AreaCentering(int32_t *outXY, int32_t width, int32_t height, int32_t left,
                                 int32_t top, int32_t areaWidth, int32_t areaHeight,
                                 TavroBool keepInside)
{
    try {
        if (!outXY)
            return;
        panels::Area area{left, top, areaWidth, areaHeight};
        // areaWidth picks the area: 0 the work area, negative the whole screen, positive the given
        // rectangle; left, top and areaHeight count only in the last case.
        if (areaWidth == 0)
            area = panels::areaOf(workArea());
        else if (areaWidth < 0)
            area = panels::areaOf(wholeScreen());
        // Without keepInside, the empty Area has width 0, which turns the clamping off in
        // centredPosition.
        panels::Area inside = keepInside ? panels::areaOf(workArea()) : panels::Area();
        QPoint corner = panels::centredPosition(width, height, area, inside);
        outXY[0] = corner.x();
        outXY[1] = corner.y();
    } catch (...) {
    }
}

TAVRO_API int32_t C00_GetTaskBarInfo(int32_t *left, int32_t *top, int32_t *width, int32_t *height,
                                     TavroBool *autoHide, int32_t reserved)
{
    (void)reserved;
    // On an exception the bar stays empty, so every out value is 0 and the result is 0.
    panels::TaskBar bar;
    try {
        bar = panels::taskBarOf(wholeScreen(), workArea());
    } catch (...) {
        bar = panels::TaskBar();
    }
    put(left, bar.rect.left());
    put(top, bar.rect.top());
    put(width, bar.rect.width());
    put(height, bar.rect.height());
    // Auto-hide is reported as 0 whenever it is asked for.
    if (autoHide)
        *autoHide = 0;
    return bar.edge;
}
