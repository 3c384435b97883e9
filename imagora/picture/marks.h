// Marks and curves of a picture item, in picture coordinates, and the
// geometry that maps them to the panel the picture is shown on.
//
// A `MarkTable` holds eight entries of 28 bytes: shape character ('0'
// rectangle, '4' ellipse; 0 = free), colour at 4, pen width at 8 and the
// rectangle (left, top, right, bottom) at 12. The shape character is met
// only in `markAt` and `putMark`; a `Mark` holds its `MarkShape`. A `CurveBlock` holds 512 int32
// pairs: the header (-2, pairs in use including itself), then strokes, each
// a pair (-1, colour) followed by its points.
//
// Colours are 32-bit values with red in the low byte. Pure black is the
// transparent colour of the marks layer; "Black" marks use 0x000001.
#pragma once

#include "record/data.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

class QPainter;

namespace imagora {

inline constexpr int kMarkEntries = 8;
inline constexpr int kCurvePairs = 512;

// The shape the user draws with; the values are those of the settings file.
// A mark is a rectangle or an ellipse; curves live in the `CurveBlock`.
enum class MarkShape { Rectangle = 0, Ellipse = 4, Curve = 512 };

struct Mark {
    MarkShape shape = MarkShape::Rectangle;
    uint32_t colour = 0;
    int32_t width = 1;
    QRect rect;  // picture coordinates
};

QColor markColour(uint32_t value);
uint32_t markValue(const QColor &colour);

// The entry at `index` when it is used and sound (known shape, width 1..3,
// coordinates within +-2^24); nothing otherwise.
std::optional<Mark> markAt(const MarkTable &table, int index);
bool markUsed(const MarkTable &table, int index);
// The first free entry, -1 when all eight are used.
int freeMark(const MarkTable &table);
// Writes `mark` into entry `index`; a mark of shape `Curve`, which no mark
// has, leaves the entry free.
void putMark(MarkTable &table, int index, const Mark &mark);

// The used entry whose outline passes nearest to `point`, not farther
// than `reach` (all in picture pixels); -1 when none does.
int markNear(const MarkTable &table, QPoint point, double reach);
// The stroke with a line passing nearest to `point` within `reach`: the
// index of its colour pair; -1 when none.
int strokeNear(const CurveBlock &curves, QPoint point, double reach);
// Removes the stroke whose colour pair is at `index`; the others keep their
// order and points.
void removeStroke(CurveBlock &curves, int index);

// The pairs in use including the header, 0 when the header is unsound.
int curvePairs(const CurveBlock &curves);
QPoint curvePair(const CurveBlock &curves, int index);
// Starts a stroke (colour pair and first point) when two pairs are free.
bool beginStroke(CurveBlock &curves, uint32_t colour, QPoint point);
// Appends a point while the block has room.
bool addCurvePoint(CurveBlock &curves, QPoint point);

// Where the picture panel lies in a client area: at true size centred with
// negative offsets set to 0, otherwise fitted proportionally and centred.
QRect screenRect(QSize picture, QSize client, bool trueSize);
// A point of the panel (size `screen`) in picture coordinates, and back.
QPoint toPicture(QPoint p, QSize picture, QSize screen);
QPoint toScreen(QPoint p, QSize picture, QSize screen);

// Draws the marks and curves with `painter`, every point taken through `map`
// (picture coordinates to the painter's) and every pen width times
// `penScale`; curves take `curveWidth`. The number of entries left out as
// unsound.
int paintMarks(QPainter &painter, const MarkTable &table, const CurveBlock &curves, int curveWidth,
               const std::function<QPoint(QPoint)> &map, double penScale = 1);

// The marks and curves drawn at panel size: pens mix with what is below
// (bitwise or) on black, then black becomes transparent. Curves take
// `curveWidth`. `skipped` counts entries left out as unsound. With `part`
// (panel coordinates) only that part of the panel is drawn, at its size:
// a zoomed picture far larger than the window needs only what shows.
QImage marksLayer(const MarkTable &table, const CurveBlock &curves, int curveWidth, QSize picture,
                  QSize screen, int *skipped = nullptr, QRect part = {});

}  // namespace imagora
