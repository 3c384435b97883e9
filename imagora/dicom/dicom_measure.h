// What measurements need from a DICOM picture, read from its tags: the
// pixel spacing (Pixel Spacing, else Imager Pixel Spacing) and the unit of
// its values (HU for CT, else the Rescale Type when given).
#pragma once

#include "dicom/dicom_file.h"
#include "picture/measure.h"

#include <QString>

namespace imagora {

PixelSpacing pixelSpacing(const DicomPicture &picture);
// The unit of the modality values; empty when the file does not say.
QString valueUnit(const DicomPicture &picture);
// A region of frame `frame` of a monochrome picture, in modality values.
RegionStats dicomRegion(const DicomPicture &picture, int frame, QRect bounds, RegionShape shape);

}  // namespace imagora
