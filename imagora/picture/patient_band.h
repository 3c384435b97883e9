// The band that names a picture's own patient where it differs from the
// record's: white on red across the top of whatever shows the picture. One
// drawing for the three places a picture leaves the viewer by: the picture
// view on the screen (and so every grab of it), the copy on the clipboard
// and the printed page. No widgets.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace imagora {

// The band's place in `area`: its full width at the top, a fourteenth of
// its height but never lower than 18 pixels (nor higher than the area), so
// a small window or picture still has a readable line.
QRect patientBandRect(const QRect &area);

// Draws the band with `text` over the top of `area`: one line, in smaller
// letters where it does not fit (down to two thirds), shortened with "…"
// only then. Nothing for an empty text.
void paintPatientBand(QPainter &painter, const QRect &area, const QString &text);

// `picture` with the band drawn into its top; unchanged for an empty text.
QImage withPatientBand(const QImage &picture, const QString &text);

}  // namespace imagora
