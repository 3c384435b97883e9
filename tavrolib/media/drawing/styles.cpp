// Module C20: text styles and pen-and-brush styles on QPainter, the
// library's element colour.
#include "tavrolib/c00_text.h"
#include "tavrolib/c20_drawing.h"

#include "media/start_stop.h"
#include "panels/gui_access.h"
#include "panels/library_text.h"
#include "platform/lasting.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include <algorithm>
#include <atomic>
#include <map>

using namespace tavro;

// The font is built once, when the parameters are set. The colour and background fields keep -1
// for "leave the painter's own setting" when the style is selected.
struct C20TextStyle {
    QFont font;
    int32_t flags = 0;
    int32_t height = 0;
    int32_t escapement = 0;
    int32_t textColour = -1;
    int32_t backColour = -1;
    int32_t backMode = -1;
};

// Starts with no pen, so a style draws no outline until its parameters give a pen width above 0.
struct C20PenBrushStyle {
    QPen pen{Qt::NoPen};
    QBrush brush;
};

namespace {

// The button colour of the default palette, when there is no application.
constexpr int32_t kDefaultElementColour = 0xEFEFEF;

// The largest coordinate a rectangle is drawn at.
constexpr int32_t kFar = 1 << 24;

// Atomic, so a reading and a setting from different threads never see a torn value.
std::atomic<int32_t> elementColour{kDefaultElementColour};

// Painters keep no current position; the library keeps one per painter.
platform::Lasting<std::map<uintptr_t, QPoint>> currentPositions;

// Colours are packed with red in the low byte, then green, then blue. For example, 0x0000FF is
// pure red and 0xFF0000 is pure blue; bits above 24 are ignored.
QColor colourOf(int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The reverse of colourOf, with the top byte always 0.
int32_t valueOf(const QColor &colour)
{
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

// Inside-frame, solid and any unknown value all draw as a solid line.
Qt::PenStyle penStyleOf(int32_t style)
{
    switch (style) {
    case C20_PEN_DASH: return Qt::DashLine;
    case C20_PEN_DOT: return Qt::DotLine;
    case C20_PEN_DASH_DOT: return Qt::DashDotLine;
    case C20_PEN_DASH_DOT_DOT: return Qt::DashDotDotLine;
    case C20_PEN_NULL: return Qt::NoPen;
    default: return Qt::SolidLine;  // solid, inside-frame and unknown styles
    }
}

Qt::BrushStyle brushStyleOf(int32_t hatch)
{
    switch (hatch) {
    case C20_HATCH_HORIZONTAL: return Qt::HorPattern;
    case C20_HATCH_VERTICAL: return Qt::VerPattern;
    case C20_HATCH_FORWARD_DIAGONAL: return Qt::FDiagPattern;
    case C20_HATCH_BACKWARD_DIAGONAL: return Qt::BDiagPattern;
    case C20_HATCH_CROSS: return Qt::CrossPattern;
    case C20_HATCH_DIAGONAL_CROSS: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// Once 64 painters have positions, a new painter clears them all first. An old painter then starts
// again from the origin.
void rememberPosition(uintptr_t dc, QPoint position)
{
    auto &positions = currentPositions.get();
    // Painters come and go; positions of old ones are not kept without end.
    if (positions.size() >= 64 && !positions.contains(dc))
        positions.clear();
    positions[dc] = position;
}

// A painter with no remembered position starts at (0, 0).
QPoint positionOf(uintptr_t dc)
{
    auto &positions = currentPositions.get();
    auto found = positions.find(dc);
    return found == positions.end() ? QPoint() : found->second;
}

}  // namespace

// ---- Text styles -------------------------------------------------------------

TAVRO_API C20TextStyle *C20_OpenTextStyle(const char *faceName, int32_t flags, int32_t width,
                                          int32_t height, int32_t escapement, int32_t textColour,
                                          int32_t backColour, int32_t backMode, uintptr_t dc)
{
    // Fonts need the GUI application object.
    if (!faceName || !*faceName || !panels::guiApplication())
        return nullptr;
    // The result of setting the parameters is not checked. A style made here still has a default
    // font when the setting fails.
    auto *style = new (std::nothrow) C20TextStyle;
    if (style)
        C20_SetTextStyleParams(style, faceName, flags, width, height, escapement, textColour,
                               backColour, backMode, dc);
    return style;
}

TAVRO_API int32_t C20_SetTextStyleParams(C20TextStyle *style, const char *faceName, int32_t flags,
                                         int32_t width, int32_t height, int32_t escapement,
                                         int32_t textColour, int32_t backColour, int32_t backMode,
                                         uintptr_t dc)
{
    if (!style || !faceName || !*faceName || !panels::guiApplication())
        return 0;
    QFont font(panels::fromLibrary(faceName));
    // Negative heights count by their size. INT32_MIN is turned into INT32_MAX before std::abs,
    // because its absolute value would not fit, and any result is held to 1 to 4096 pixels. For
    // example, -12 gives 12.
    if (height != 0)
        font.setPixelSize(std::clamp(height == INT32_MIN ? INT32_MAX : std::abs(height), 1, 4096));
    font.setBold(flags & C20_TEXT_BOLD);
    font.setItalic(flags & C20_TEXT_ITALIC);
    font.setUnderline(flags & C20_TEXT_UNDERLINE);
    font.setStrikeOut(flags & C20_TEXT_STRIKE_OUT);
    // The stretch is a percentage of the font's average width. For example, a width of 10 on a
    // font averaging 5 gives 200. The result is held to 1 to 4000, and a width of 0 or less keeps
    // the normal width.
    if (width > 0) {
        // The width as a stretch of the font's own average character width.
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0)
            font.setStretch(int(std::clamp<int64_t>(int64_t(width) * 100 / average, 1, 4000)));
    }
    style->font = font;
    style->flags = flags;
    style->height = height;
    style->escapement = escapement;
    style->textColour = textColour;
    style->backColour = backColour;
    style->backMode = backMode;
    // With a painter handle, the new style is also selected at once, and the result of that
    // selection is returned. Otherwise the height is returned.
    if (dc)
        return C20_SelectTextStyle(style, dc, -1, -1, -1);
    return height;
}

TAVRO_API int32_t C20_CloseTextStyle(C20TextStyle *style)
{
    if (!style)
        return 0;
    delete style;
    return 1;
}

// An argument below 0 takes the style's stored value. A stored value that is also below 0 leaves
// the painter's setting as it is.
TAVRO_API int32_t C20_SelectTextStyle(C20TextStyle *style, uintptr_t dc, int32_t textColour,
                                      int32_t backColour, int32_t backMode)
{
    QPainter *painter = panels::activePainter(dc);
    if (!style || !painter)
        return 0;
    painter->setFont(style->font);
    if (textColour < 0)
        textColour = style->textColour;
    if (backColour < 0)
        backColour = style->backColour;
    if (backMode < 0)
        backMode = style->backMode;
    if (textColour >= 0) {
        QPen pen = painter->pen();
        // A painter without a pen would not draw text in the chosen colour, so a solid pen is made
        // first.
        if (pen.style() == Qt::NoPen)
            pen = QPen(Qt::SolidLine);
        pen.setColor(colourOf(textColour));
        painter->setPen(pen);
    }
    if (backColour >= 0)
        painter->setBackground(colourOf(backColour));
    // 0 makes the background opaque; any other value at or above 0 makes it transparent.
    if (backMode >= 0)
        painter->setBackgroundMode(backMode == 0 ? Qt::OpaqueMode : Qt::TransparentMode);
    return style->height;
}

TAVRO_API int32_t C20_GetTextProperties(C20TextStyle *style, int32_t kind, int32_t reserved1,
                                        int32_t reserved2)
{
    (void)reserved1;
    (void)reserved2;
    // Only kind 1 is answered, with the stored height. Every other kind, and a null style, gives
    // 0.
    return style && kind == 1 ? style->height : 0;
}

TAVRO_API int32_t C20_TextOutW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                               TavroBool isWide)
{
    return C00_TextOutW(dc, x, y, text, isWide);
}

TAVRO_API int32_t C20_TextOutClipW(uintptr_t dc, int32_t x, int32_t y, const void *text,
                                   TavroBool isWide, int32_t left, int32_t top, int32_t width,
                                   int32_t height)
{
    return C00_TextOutClipW(dc, x, y, text, isWide, left, top, width, height);
}

// ---- Pen-and-brush styles ----------------------------------------------------

TAVRO_API C20PenBrushStyle *C20_OpenPenBrushStyle(int32_t penStyle, int32_t penWidth,
                                                  int32_t penColour, int32_t hatch,
                                                  int32_t reserved, int32_t brushColour,
                                                  uintptr_t dc)
{
    // As with text styles, the result of setting the parameters is not checked; it only fails for
    // a null style.
    auto *style = new (std::nothrow) C20PenBrushStyle;
    if (style)
        C20_SetPenBrushStyleParams(style, penStyle, penWidth, penColour, hatch, reserved,
                                   brushColour, dc);
    return style;
}

TAVRO_API int32_t C20_SetPenBrushStyleParams(C20PenBrushStyle *style, int32_t penStyle,
                                             int32_t penWidth, int32_t penColour, int32_t hatch,
                                             int32_t reserved, int32_t brushColour, uintptr_t dc)
{
    (void)reserved;
    if (!style)
        return 0;
    // A width of 0 or less means no outline. Wider pens are capped at 4096 and get flat ends and
    // mitred corners, so rectangle corners come out square.
    if (penWidth > 0) {
        style->pen = QPen(colourOf(penColour), std::min(penWidth, 4096), penStyleOf(penStyle),
                          Qt::FlatCap, Qt::MiterJoin);
    } else {
        style->pen = QPen(Qt::NoPen);
    }
    // The brush always takes the brush colour. A hatch value without a case fills solid.
    style->brush = QBrush(colourOf(brushColour), brushStyleOf(hatch));
    if (dc)
        C20_SelectPenBrushStyle(style, dc);
    return 1;
}

TAVRO_API int32_t C20_ClosePenBrushStyle(C20PenBrushStyle *style)
{
    if (!style)
        return 0;
    delete style;
    return 1;
}

TAVRO_API TavroBool C20_SelectPenBrushStyle(C20PenBrushStyle *style, uintptr_t dc)
{
    QPainter *painter = panels::activePainter(dc);
    if (!style || !painter)
        return 0;
    painter->setBrush(style->brush);
    painter->setPen(style->pen);
    return 1;
}

TAVRO_API int32_t C20_DrawRectangle(uintptr_t dc, C20PenBrushStyle *style, int32_t x, int32_t y,
                                    int32_t width, int32_t height, TavroBool fill,
                                    TavroBool frame)
{
    QPainter *painter = panels::activePainter(dc);
    if (!style || !painter)
        return 0;
    // An empty or negative size draws nothing, but it still counts as success.
    if (width <= 0 || height <= 0)
        return 1;
    // Coordinates are cut to a range the painter handles; what lies beyond
    // it is never on a device.
    auto cut = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -kFar, kFar)); };
    // Sums are taken in 64 bits. For example, x = 10 and width = 5 give a right edge of 14,
    // because the edges are inclusive.
    const int32_t right = cut(int64_t(x) + width - 1), bottom = cut(int64_t(y) + height - 1);
    x = cut(x);
    y = cut(y);
    // A rectangle that lies wholly past the cut range is skipped, because the cut would have
    // squeezed it into a line on the edge.
    if (x == kFar || y == kFar || right == -kFar || bottom == -kFar)
        return 1;
    if (fill && style->brush.style() != Qt::NoBrush)
        painter->fillRect(QRect(QPoint(x, y), QPoint(right, bottom)), style->brush);
    // The outline is drawn as a closed polyline with antialiasing off. The painter's own pen and
    // hints are saved and restored around it.
    if (frame && style->pen.style() != Qt::NoPen) {
        painter->save();
        painter->setPen(style->pen);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QPoint corners[] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}, {x, y}};
        painter->drawPolyline(corners, 5);
        painter->restore();
    }
    return 1;
}

TAVRO_API int32_t C20_SetPixel(uintptr_t dc, int32_t x, int32_t y, int32_t colour)
{
    QPainter *painter = panels::activePainter(dc);
    if (!painter)
        return -1;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen width of 0 is Qt's cosmetic one-pixel pen, so exactly one device pixel is set at any
    // scale.
    painter->setPen(QPen(colourOf(colour), 0));
    painter->drawPoint(x, y);
    painter->restore();
    return colour;
}

TAVRO_API int32_t C20_MoveTo(uintptr_t dc, int32_t x, int32_t y)
{
    if (!panels::activePainter(dc))
        return 0;
    // Only a painter that is active gets a position, so a wrong handle leaves the map unchanged.
    rememberPosition(dc, QPoint(x, y));
    return 1;
}

TAVRO_API int32_t C20_DrawLineTo(uintptr_t dc, C20PenBrushStyle *style, int32_t x, int32_t y)
{
    QPainter *painter = panels::activePainter(dc);
    if (!style || !painter)
        return 0;
    // The line starts at the remembered position, or at the origin when there is none.
    const QPoint from = positionOf(dc), to(x, y);
    if (style->pen.style() != Qt::NoPen) {
        painter->save();
        painter->setPen(style->pen);
        painter->drawLine(from, to);
        painter->restore();
    }
    // The position moves to the end point even when the pen draws nothing, as a line-to of an
    // invisible pen would.
    rememberPosition(dc, to);
    return 1;
}

TAVRO_API int32_t C20_DrawLine(uintptr_t dc, C20PenBrushStyle *style, int32_t x1, int32_t y1,
                               int32_t x2, int32_t y2)
{
    // A null style fails before any position is changed.
    if (!style || !C20_MoveTo(dc, x1, y1))
        return 0;
    return C20_DrawLineTo(dc, style, x2, y2);
}

// ---- Element colour ------------------------------------------------------------

TAVRO_API int32_t C20_ElementColor(int32_t colour, int32_t mode)
{
    // Mode -1 resets the colour to the application's button colour, or to the default when there
    // is no GUI application, and returns 0.
    if (mode == -1) {
        const QGuiApplication *app = panels::guiApplication();
        elementColour = app ? valueOf(app->palette().color(QPalette::Button)) : kDefaultElementColour;
        return 0;
    }
    // Mode 0 sets the colour when it is 0 or above and returns the current colour, so a negative
    // colour only reads it. Any other mode returns 0 and changes nothing.
    if (mode != 0)
        return 0;
    if (colour >= 0)
        elementColour = colour;
    return elementColour;
}

namespace tavro::lifecycle {

// Part of the library's start: the element colour follows the palette as it is when the library
// starts.
void resetDrawingColours()
{
    C20_ElementColor(0, -1);
}

}  // namespace tavro::lifecycle
