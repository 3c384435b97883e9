// A DICOM item through the DICOM control: its first frame as the picture,
// with the item's marks (the frame stepper steps the others). Its patient
// is checked against the record's and an item of another patient is warned
// of once. A file that cannot be shown is told with the decoder's reason.
#pragma once

#include "window/presenters/item_presenter.h"

namespace imagora {

class DicomControl;
class OtherPatients;
struct FrameCount;
struct RecordPatient;

class DicomPresenter final : public ItemPresenter {
public:
    // `patient` gives the record's patient at each show; `place` the frame
    // on screen in its stack of frames, for the overlay.
    DicomPresenter(PictureArea area, DicomControl *dicom, OtherPatients &others,
                   std::function<RecordPatient()> patient, std::function<FrameCount()> place, PresenterVoice voice);
    QString show(Item &item, const QString &path) override;
    // Closes the DICOM file.
    void stop() override;

private:
    PictureArea area_;
    DicomControl *dicom_;
    OtherPatients &others_;
    std::function<RecordPatient()> patient_;
    std::function<FrameCount()> place_;
    PresenterVoice voice_;
};

}  // namespace imagora
