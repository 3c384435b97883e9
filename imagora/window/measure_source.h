// Where the measurements of the shown item take their values from: a
// monochrome DICOM picture its modality values (HU for CT) of the frame on
// screen and its pixel spacing; a colour DICOM picture its spacing and the
// grey values of what is shown; a photo or metafile the grey values of the
// picture in pixels; a video only lengths and angles in pixels.
#pragma once

#include "picture/measure_marks.h"
#include "record/open_record.h"

namespace imagora {

class DicomControl;
class PictureView;

// Asked after the item is shown; `dicom` and the picture it holds must
// outlive the source's use (the window drops it before the item goes).
MeasureSource measureSource(const Item &item, const PictureView &view, const DicomControl *dicom);

}  // namespace imagora
