// Module C00: a text onto the clipboard, texts drawn with a painter.
#include "tavrolib/c00_text.h"

#include "panels/library_text.h"
#include "panels/gui_access.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdint>

using namespace tavro;

namespace {

// What the drawing functions return, drawn or not.
constexpr int32_t kTextOutResult = -1;

// Draws `text` with its top-left corner at x, y, as a window system's text
// output places it: the baseline lies one ascent of the painter's font
// below y. With `clip`, nothing outside that rectangle changes.
void drawText(uintptr_t dc, int32_t x, int32_t y, const void *text, TavroBool isWide,
              const QRect *clip)
{
    QPainter *painter = panels::activePainter(dc);
    // Fonts need the GUI application object; a plain core application is not enough.
    if (!painter || !text || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QString unicode = isWide ? QString::fromUtf16(static_cast<const char16_t *>(text))
                             : panels::fromLibrary(static_cast<const char *>(text));
    painter->save();
    if (clip)
        painter->setClipRect(*clip, Qt::IntersectClip);
    painter->drawText(QPoint(x, y + painter->fontMetrics().ascent()), unicode);
    painter->restore();
}

}  // namespace

TAVRO_API TavroBool C00_StrCopyToClipboard(const char *text)
{
    try {
        if (!text || !panels::guiApplication())
            return 0;
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return 0;
        clipboard->setText(panels::fromLibrary(text));
        return 1;
    } catch (...) {
        return 0;
    }
}

TAVRO_API int32_t C00_TextOutW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                               TavroBool isWide)
{
    try {
        drawText(dc, x, y, text, isWide, nullptr);
    } catch (...) {
    }
    return kTextOutResult;
}

TAVRO_API int32_t C00_TextOutClipW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                                   TavroBool isWide, int32_t left, int32_t top, int32_t width,
                                   int32_t height)
{
    try {
        // A width or height of 0 or less leaves an empty rectangle: nothing is
        // drawn. The far edges are cut at the largest coordinate, so no sum overflows.
        auto extent = [](int32_t start, int32_t size) {
            int64_t end = std::min<int64_t>(int64_t(start) + std::max(size, 0), INT32_MAX);
            return static_cast<int32_t>(end - start);
        };
        QRect clip(left, top, extent(left, width), extent(top, height));
        drawText(dc, x, y, text, isWide, &clip);
    } catch (...) {
    }
    return kTextOutResult;
}
