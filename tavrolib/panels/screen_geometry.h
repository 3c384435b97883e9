// The arithmetic of the screen functions of module C00, apart from the
// screen they read.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>

namespace tavro::panels {

// A rectangle as the callers give it, free of overflow in its sums.
struct Area {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
};

inline Area areaOf(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The top-left corner of a `width` x `height` rectangle centred in `area`;
// negative coordinates become 0; then, when `keepInside` is not empty, the
// rectangle is moved back into it (over the right and bottom edges first, so
// that a larger rectangle keeps its top-left corner inside).
QPoint centredPosition(int32_t width, int32_t height, const Area &area, const Area &keepInside);

// The task bar as the widest strip between an edge of `screen` and its
// `workArea`: edge 1 top, 2 right, 3 bottom, 4 left (ties go to the lower
// number), or 0 with an empty rectangle when there is no such strip.
struct TaskBar {
    int32_t edge = 0;
    QRect rect;
};
TaskBar taskBarOf(const QRect &screen, const QRect &workArea);

}  // namespace tavro::panels
