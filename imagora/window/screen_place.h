// Places of top-level windows on the screens as they are now: a stored
// place from a run with other screens is brought back onto a screen with
// its title bar visible, and a window opened beside the main window goes
// where it covers neither the tool bar nor the picture when there is room.
#pragma once

#include <QList>
#include <QRect>

namespace imagora {

// `wanted` (the inner rectangle, without the window manager's frame) moved
// onto the screen area of `areas` it overlaps most (the first area when it
// overlaps none), shrunk to fit that area, with `titleHeight` pixels of room
// above it for the title bar. A place that fits stays as it is.
QRect keptOnScreen(QRect wanted, const QList<QRect> &areas, int titleHeight);

// The same on the available areas of the screens of this session.
QRect keptOnScreen(QRect wanted, int titleHeight);

// The top-left corner of a window of `size` opened for the main window
// `owner` whose picture area is `picture` (all in global coordinates): to
// the right of the main window when it fits on `area`, else to its left,
// else centred over the picture; always kept on `area`.
QPoint besideOrOver(QSize size, QRect owner, QRect picture, QRect area, int titleHeight);

}  // namespace imagora
