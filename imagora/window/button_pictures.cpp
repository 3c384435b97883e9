/*
 * Builds the tool bar's button pictures. twoStatePicture puts a bitmap and its disabled copy side
 * by side, each under a coloured strip that carries the function key. buttonIcon splits such a
 * picture back into its halves for the icon's normal and disabled states, and toolButton makes the
 * bare button those icons go on.
 */
#include "window/button_pictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolButton>

namespace imagora {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kGrey(128, 128, 128);

// Built anew on each call; twoStatePicture uses it both to measure the strip and to draw the key,
// so the strip's height always fits the text.
QFont keyFont()
{
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

// Grey, silver and black stay grey, everything else becomes white.
QImage disabledCopy(const QImage &bitmap)
{
    // RGB32 gives four bytes per pixel, so each scan line can be read as QRgb; the alpha byte is
    // masked off before comparing, and every result pixel is opaque.
    QImage copy = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb p = line[x] & 0xFFFFFF;
            line[x] = p == 0x808080 || p == 0xC0C0C0 || p == 0 ? 0xFF808080 : 0xFFFFFFFF;
        }
    }
    return copy;
}

}  // namespace

QImage twoStatePicture(const QImage &bitmap, const QString &key)
{
    // The strip is one text line high: a 24x24 bitmap with a font height of 14 gives a 48x38
    // picture.
    const int strip = QFontMetrics(keyFont()).height();
    const int w = bitmap.width();
    QImage picture(2 * w, bitmap.height() + strip, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(keyFont());
    painter.fillRect(0, 0, w, strip, kTeal);
    painter.fillRect(w, 0, w, strip, kGrey);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, w, strip), Qt::AlignCenter, key);
    painter.drawText(QRect(w, 0, w, strip), Qt::AlignCenter, key);
    painter.drawImage(0, strip, bitmap);
    painter.drawImage(w, strip, disabledCopy(bitmap));
    return picture;
}

QIcon buttonIcon(const QImage &twoState)
{
    // The halving is integer: with an odd width, the last column falls into neither half.
    const int half = twoState.width() / 2;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(twoState.copy(0, 0, half, twoState.height())), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(twoState.copy(half, 0, half, twoState.height())), QIcon::Disabled);
    return icon;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint, QSize minimum)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumSize(minimum);
    // The keyboard stays with the picture: arrow keys never walk the
    // buttons, and Space never presses one.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace imagora
