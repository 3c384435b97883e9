/*
 * Makes an item's thumbnail by choosing a decoder from its kind: JPEG pictures are read straight
 * at a reduced size, other pictures and metafiles are decoded whole through decodePicture, DICOM
 * files give their first frame through a window table built from the file's own window, and videos
 * give frame 0. Whatever comes back is scaled smoothly into the box with proportions kept, then
 * turned and mirrored by viewed. A null picture at any step gives a null thumbnail.
 */
#include "picture/thumbnail.h"

#include "dicom/dicom_file.h"
#include "picture/decode.h"
#include "picture/orientation.h"
#include "video/decoder.h"

#include <QImageReader>

namespace imagora {

namespace {

// A JPEG reader scales while it decodes (a fraction of the work of the
// whole picture); other readers decode whole and are scaled after.
QImage reducedPicture(const QString &path, QSize box)
{
    QImageReader reader(path);
    // The reader does not apply the file's own orientation, so the picture comes out unturned; any
    // turning comes from `view` in thumbnailOf.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (reader.format() == "jpeg" && size.isValid() && pictureFits(size.width(), size.height())) {
        // expandedTo keeps at least one pixel per side when a very long, thin picture scales to
        // zero in one direction.
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1}));
        if (QImage image = reader.read(); !image.isNull())
            return image;
    }
    // Taken when the reader is not JPEG, reports no valid size, pictureFits refuses the size, or
    // the reduced read fails.
    return decodePicture(path);
}

QImage firstDicomFrame(const QString &path)
{
    // Only the first frame is rendered, so files that report no frames give a null picture.
    const DicomPicture picture = loadDicom(path);
    if (!picture.ok() || picture.frames < 1)
        return {};
    return renderFrame(picture, 0, windowTable(picture, picture.fileWindow));
}

QImage firstVideoFrame(const QString &path)
{
    VideoError error = VideoError::None;
    // Open failures are reported in `error` and a null pointer; both end as a null picture here.
    const std::unique_ptr<Video> video = Video::open(path, error);
    return video ? video->frame(0) : QImage();
}

}  // namespace

QImage thumbnailOf(const QString &path, ItemKind kind, QSize box, ItemView view)
{
    QImage picture;
    switch (kind) {
    case ItemKind::Picture:
        picture = reducedPicture(path, box);
        break;
    case ItemKind::Metafile:
        picture = decodePicture(path);
        break;
    case ItemKind::Dicom:
        picture = firstDicomFrame(path);
        break;
    case ItemKind::Video:
        picture = firstVideoFrame(path);
        break;
    case ItemKind::Document:
        // Documents return before the scaling below, with no attempt to decode them.
        return {};
    }
    if (picture.isNull())
        return {};
    // The picture is scaled into the size viewedSize gives for `box` and `view`, then turned.
    return viewed(picture.scaled(viewedSize(box, view), Qt::KeepAspectRatio, Qt::SmoothTransformation), view);
}

}  // namespace imagora
