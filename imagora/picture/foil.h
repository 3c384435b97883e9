// The foil: a coloured layer blended over a picture at an opacity, on the
// screen (picture/view.h) and on the printed page (print/page.h).
#pragma once

#include <QColor>

namespace imagora {

struct Foil {
    bool on = true;
    int level = 0;                  // opacity, 0 transparent .. 255 opaque
    QColor colour{128, 128, 128};
};

}  // namespace imagora
