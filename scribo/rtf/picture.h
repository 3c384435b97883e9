// Pictures inside RTF (\pict): the data of one picture and its decoding.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace scribo::rtf {

struct Picture {
    enum class Kind { Unknown, Png, Jpeg, Dib };
    Kind kind = Kind::Unknown;
    QByteArray data;
    int widthTwips = 0;   // \picwgoal, 0 when not given
    int heightTwips = 0;  // \pichgoal
    int scaleX = 100;     // \picscalex, percent
    int scaleY = 100;     // \picscaley
};

// The image of a PNG, JPEG or DIB picture; a null image for other kinds and
// for data that does not decode.
QImage decodePicture(const Picture &picture);

// The shown size in pixels: the goal size when it is sensible, else the
// image's own size, times the scale (when it lies within 1 to 10000 %),
// within 1 to 20000 pixels each way.
QSizeF pictureSize(const Picture &picture, QSize image);

// A picture group for `image` shown at `size` pixels: {\pict\pngblip ...}.
QByteArray pictureGroup(const QImage &image, QSizeF size);

}  // namespace scribo::rtf
