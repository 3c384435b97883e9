// Texts laid over a picture: lines in its four corners and a marker at the
// middle of each edge (the patient's side a DICOM picture shows there). One
// drawing for the screen (picture/view.h), the copy on the clipboard and the
// printed page (print/page.h). No widgets.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;

namespace imagora {

struct Overlay {
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    enum Edge { Left, Top, Right, Bottom };
    std::array<QStringList, 4> corners;  // by Corner, lines from the edge inwards
    std::array<QString, 4> edges;        // by Edge; empty: no marker
    bool empty() const;
};

// Draws `overlay` inside `area`: white letters with a dark outline, so they
// read on any grey, their size a share of the area's height (at least 11
// pixels), the corners' lines from the corner inwards. Below `topMargin`
// pixels from the top only (a band already drawn there).
void paintOverlay(QPainter &painter, const QRect &area, const Overlay &overlay, int topMargin = 0);

}  // namespace imagora
