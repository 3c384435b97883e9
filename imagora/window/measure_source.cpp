#include "window/measure_source.h"

#include "dicom/dicom_measure.h"
#include "dicom/dicom_view.h"
#include "picture/orientation.h"
#include "picture/view.h"

namespace imagora {

namespace {

// The picture as decoded: the view inverts its copy in place and turns it
// as the item's view says, while measurements name the file's pixels.
QImage uninverted(const PictureView &view)
{
    QImage picture = view.picture();
    if (view.inverted())
        picture.invertPixels();
    return unviewed(std::move(picture), view.itemView());
}

}  // namespace

MeasureSource measureSource(const Item &item, const PictureView &view, const DicomControl *dicom)
{
    switch (item.kind) {
    case ItemKind::Picture:
    case ItemKind::Metafile: return greySource(uninverted(view));
    case ItemKind::Dicom: {
        const DicomPicture *picture = dicom && dicom->isOpen() ? dicom->picture() : nullptr;
        if (!picture)
            return {};
        if (!picture->monochrome) {
            MeasureSource source = greySource(uninverted(view));
            source.spacing = pixelSpacing(*picture);
            return source;
        }
        MeasureSource source;
        source.spacing = pixelSpacing(*picture);
        source.unit = valueUnit(*picture);
        source.region = [picture, dicom](QRect bounds, RegionShape shape) {
            return dicomRegion(*picture, dicom->frame(), bounds, shape);
        };
        return source;
    }
    case ItemKind::Video:
    case ItemKind::Document: break;
    }
    return {};
}

}  // namespace imagora
