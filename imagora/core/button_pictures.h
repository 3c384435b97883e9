// Pictures of the tool bar's buttons from the program's picture folder
// ("<program>_xc/<button>.bmp", the button's name without "SpeedButton" in
// lower case): a two-state picture, the bitmap under a teal strip with the
// button's function key on the left, a disabled copy under a grey strip on
// the right.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace imagora {

// The two-state picture of `bitmap` for function key `key` ("F2").
QImage twoStatePicture(const QImage &bitmap, const QString &key);

// The button icon of a two-state picture: its left half for the normal
// state, its right half for the disabled one.
QIcon buttonIcon(const QImage &twoState);

}  // namespace imagora
