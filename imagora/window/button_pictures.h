// The tool bar's buttons and their pictures. Pictures of the buttons from the program's picture folder
// ("<program>_xc/<button>.bmp", the button's name without "SpeedButton" in
// lower case): a two-state picture, the bitmap under a teal strip with the
// button's function key on the left, a disabled copy under a grey strip on
// the right.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

namespace imagora {

// The two-state picture of `bitmap` for function key `key` ("F2").
QImage twoStatePicture(const QImage &bitmap, const QString &key);

// The button icon of a two-state picture: its left half for the normal
// state, its right half for the disabled one.
QIcon buttonIcon(const QImage &twoState);

// A tool button named `name` (its picture is found by that name) showing
// `text`, with `hint` as its tool tip, at least `minimum` large.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint, QSize minimum);

}  // namespace imagora
