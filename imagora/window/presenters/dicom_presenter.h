// A DICOM item through the DICOM control: one frame as the picture, several
// played through the video player, both with the item's marks. Its patient
// is checked against the record's and an item of another patient is warned
// of once. A file that cannot be shown is told with the decoder's reason.
#pragma once

#include "window/presenters/item_presenter.h"

namespace imagora {

class DicomControl;
class OtherPatients;
class VideoPlayer;
struct RecordPatient;

class DicomPresenter final : public ItemPresenter {
public:
    // `patient` gives the record's patient at each show.
    DicomPresenter(PictureArea area, DicomControl *dicom, VideoPlayer *player, OtherPatients &others,
                   std::function<RecordPatient()> patient, PresenterVoice voice);
    QString show(Item &item, const QString &path) override;
    // Closes the DICOM file, and the player its frames play through.
    void stop() override;

private:
    PictureArea area_;
    DicomControl *dicom_;
    VideoPlayer *player_;
    OtherPatients &others_;
    std::function<RecordPatient()> patient_;
    PresenterVoice voice_;
};

}  // namespace imagora
