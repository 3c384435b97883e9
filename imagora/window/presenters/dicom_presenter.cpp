#include "window/presenters/dicom_presenter.h"

#include "dicom/dicom_view.h"
#include "dicom/other_patients.h"
#include "picture/view.h"
#include "video/player.h"

namespace imagora {

namespace {

const char *errorFallback(DicomError error)
{
    switch (error) {
    case DicomError::CannotOpen: return "The file cannot be opened.";
    case DicomError::Damaged: return "The file is damaged or ends early.";
    case DicomError::NoPicture: return "The file holds no picture that can be shown.";
    case DicomError::TooLarge: return "The picture is too large.";
    case DicomError::Unsupported: return "The picture's encoding cannot be decoded.";
    case DicomError::None: break;
    }
    return "";
}

}  // namespace

DicomPresenter::DicomPresenter(PictureArea area, DicomControl *dicom, VideoPlayer *player, OtherPatients &others,
                               std::function<RecordPatient()> patient, PresenterVoice voice)
    : area_(area), dicom_(dicom), player_(player), others_(others), patient_(std::move(patient)),
      voice_(std::move(voice))
{
}

QString DicomPresenter::show(Item &item, const QString &path)
{
    area_.showView();
    PictureView *view = area_.view;
    view->setPlaceholder(item.name);
    if (!dicom_->open(path, &item.marks, &item.curves)) {
        view->setPicture({}, nullptr, nullptr);
        view->setPlaceholder(item.name);
        QString text = voice_.tx(600, "The DICOM file cannot be shown:") + " " + item.name + "\n" +
                       voice_.tx(dicomErrorText(dicom_->error()), errorFallback(dicom_->error()));
        if (!dicom_->detail().isEmpty())
            text += " (" + dicom_->detail() + ")";
        voice_.log(text);
        voice_.tell(text, {});
        return {};
    }
    const RecordPatient patient = patient_();
    if (const auto other = others_.of(path, patient); other && others_.firstWarning(item.name))
        voice_.tell(others_.warning(item.name, *other, patient), {});
    const DicomPicture &picture = *dicom_->picture();
    return dimensionsText({picture.width, picture.height}, picture.frames);
}

void DicomPresenter::stop()
{
    player_->close();
    dicom_->close();
}

}  // namespace imagora
