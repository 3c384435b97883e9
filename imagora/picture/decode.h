// Picture decoding: a picture item's file becomes a 24-bit colour image
// (QImage::Format_RGB32) at its full size, or a null image when it cannot be
// decoded.
//
// JPEG goes through our own decoder (picture/jpeg.h), which writes the
// final pixels directly; BMP, PNG, TIFF and JPEGs it cannot take (CMYK) go
// through Qt's readers. Nothing is rotated by EXIF (the marks stay at the
// stored pixel positions); the kind comes from the content. PPM is our own reader of binary
// "P6" files: the header is magic, width, height and maximum value, each
// ended by exactly one white-space character, no comments. Samples above a
// maximum of 255 are two bytes, most significant first, divided by
// round(maximum / 256) and clamped to 255. WMF and EMF go through our
// metafile player (metafile/render.h), which tells the log how many records it
// skipped.
//
// Every decode is bounded by one allocation limit, `kPictureLimitBytes`,
// checked against the claimed size before any pixel memory is taken.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace imagora {

// Enough for a 100-megapixel scan at 32 bits per pixel with room to spare.
inline constexpr int64_t kPictureLimitBytes = int64_t(512) << 20;

// Whether a picture of width x height at 4 bytes per pixel fits the limit.
bool pictureFits(int64_t width, int64_t height);

// A binary PPM from its bytes; null when the header is bad, the picture
// does not fit or the samples end early.
QImage decodePpm(std::span<const uint8_t> bytes);

// The size the picture area shows a picture of the given size at.
using ShownSize = std::function<QSize(QSize)>;

// What a caller may want beside the picture.
struct DecodeExtras {
    // With both: a JPEG that is shown at half its size or less also gets
    // its shown copy in `*shown`, made from a reduced decode on a second
    // thread while the full picture decodes, so the first paint needs no
    // scaling of the full picture.
    ShownSize shownSize;
    QImage *shown = nullptr;
    // Receives a line about a played metafile.
    std::function<void(const QString &)> log;
    // Receives the Debian package that would decode the picture when its
    // format is known but Qt's plug-in for it is not installed (TIFF and
    // WebP come with qt6-image-formats-plugins).
    QString *missingPackage = nullptr;
};

// The Debian package that brings Qt's reader for the picture in `bytes`
// when its format is recognised by its first bytes (TIFF, WebP) and no
// reader for it is installed; empty otherwise.
QString missingReaderPackage(std::span<const uint8_t> bytes);

// The picture in `path`; PPM and metafiles are chosen by the file's
// upper-cased extension, the other kinds by their content.
QImage decodePicture(const QString &path, const DecodeExtras &extras = {});

// A large JPEG's full picture decoded on a worker thread and handed to
// `done` on the thread that started it, through its event loop (which must
// run to deliver). Destroying the job drops the decode: `done` is not
// called any more, and the worker stops at its next row. `done` must not
// destroy the job that calls it.
class JpegInBackground {
public:
    // Null when the picture could not be decoded.
    using Done = std::function<void(QImage picture)>;
    JpegInBackground(QByteArray bytes, Done done);
    ~JpegInBackground();
    JpegInBackground(const JpegInBackground &) = delete;
    JpegInBackground &operator=(const JpegInBackground &) = delete;

    // Waits for the full picture and delivers it now, for what must not
    // take the coarse copy (a copy to the clipboard, a print); nothing when
    // it has been delivered already. It is delivered only once.
    void finish();

private:
    void deliver();

    struct Work;
    std::shared_ptr<Work> work_;
    std::unique_ptr<QObject> watcher_;
    Done done_;
    bool delivered_ = false;
};

// A JPEG file shown at half its size or less, opened without waiting for
// its full decode: `preview` gets a coarse copy of the shown size (from a
// decode reduced twice as far as the size needs) at once, on this thread,
// while the returned job decodes the full picture for `done`; the shown
// copy is then scaled from the full picture, as for any other picture.
// Null, with nothing called, for anything else (another kind of file, a
// picture shown larger, a broken header), which decodePicture then takes.
// `size` receives the full picture's size.
std::unique_ptr<JpegInBackground> openJpegInBackground(const QString &path, const ShownSize &shownSize,
                                                       const std::function<void(const QImage &)> &preview,
                                                       QSize *size, JpegInBackground::Done done);

}  // namespace imagora
