/*
 * Opens a DICOM item through the control with the item's marks and curves and shows its picture.
 * It also sets an overlay, checks the record's patient and tells the user once about text it
 * cannot read. When opening fails, the view is emptied, and the message joins a numbered text with
 * the decoder's reason and is both logged and told. The overlay is a function handed to the view,
 * so the frame place, window and zoom are read each time it is called rather than fixed at show.
 * `stop` clears the band, the grey mode and the overlay before the control closes; the overlay is
 * the part that reads the control's window.
 */
#include "window/presenters/dicom_presenter.h"

#include "dicom/dicom_view.h"
#include "dicom/other_patients.h"
#include "dicom/overlay_text.h"
#include "picture/view.h"
#include "window/status_line.h"

namespace imagora {

namespace {

// These are the words used when the text table has no entry for the error; `None` gets an empty
// string.
const char *errorFallback(DicomError error)
{
    switch (error) {
    case DicomError::CannotOpen: return "The file cannot be opened. Check that it still exists and that you may read it.";
    case DicomError::NotDicom:
        return "The file is not a DICOM file. Open it with the program that made it, or remove it from the record.";
    case DicomError::Damaged: return "The file is damaged or ends early. Copy it again from the device or the archive.";
    case DicomError::NoPicture:
        return "The file holds no picture that can be shown (it may be a report, a measurement or a waveform).";
    case DicomError::TooLarge: return "The picture is too large to be shown on this computer.";
    case DicomError::Unsupported:
        return "The picture is stored in a compression this viewer cannot decode. Ask for it to be sent uncompressed.";
    case DicomError::None: break;
    }
    return "";
}

}  // namespace

DicomPresenter::DicomPresenter(PictureArea area, DicomControl *dicom, OtherPatients &others,
                               std::function<RecordPatient()> patient, std::function<FrameCount()> place,
                               PresenterVoice voice)
    : area_(area), dicom_(dicom), others_(others), patient_(std::move(patient)), place_(std::move(place)),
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
        const QString text = voice_.tx(600, "The DICOM file cannot be shown:") + " " + item.name + "\n" +
                             voice_.tx(dicomErrorText(dicom_->error()), errorFallback(dicom_->error()));
        // The decoder's own words go to the log only.
        voice_.log(dicom_->detail().isEmpty() ? text : text + " (" + dicom_->detail() + ")");
        voice_.tell(text, {});
        // An empty result leaves the status line without dimensions.
        return {};
    }
    const DicomPicture &picture = *dicom_->picture();
    // Monochrome pictures keep their grey, and only for them does the overlay show the control's
    // window.
    view->setKeepGrey(picture.monochrome);
    // The picture number counts in the stack: the frames of the file and
    // of its series.
    view->setOverlay([facts = dicomFacts(picture), monochrome = picture.monochrome, dicom = dicom_,
                      place = place_, view, tx = voice_.tx] {
        OverlayMoment now;
        const FrameCount shown = place();
        // A place of length 0 still counts as one frame: length 0 at position 0 gives frames 1.
        now.frames = std::max(1, shown.length);
        now.frame = shown.position;
        if (monochrome)
            now.window = dicom->window();
        now.zoom = view->zoom();
        return dicomOverlay(facts, now, tx);
    });
    const RecordPatient patient = patient_();
    // Texts in a character set that could not be converted are told once
    // per item: in the log, and on the screen (within the guard's warning
    // when the record has a patient).
    DicomPatient unread;
    unread.nameUnreadable = picture.nameUnreadable;
    unread.unreadableCharset = picture.unreadableCharset;
    // Because `&&` short-circuits, `firstNote` is reached only when a name or a character set
    // could not be read.
    const bool noteDue =
        (picture.nameUnreadable || !picture.unreadableCharset.isEmpty()) && others_.firstNote(item.name);
    // When the name itself is unreadable, the guard's wording is logged; otherwise only the
    // unsupported character set is named.
    if (noteDue && picture.nameUnreadable)
        voice_.log(item.name + ": " + others_.unreadableName(unread));
    else if (noteDue)
        voice_.log(item.name + ": " +
                   voice_.tx(666, "Some texts of the picture cannot be read: their character set (%1) is not supported.")
                       .arg(picture.unreadableCharset));
    const auto other = others_.of(path, patient);
    // The band stays on the picture for as long as it is shown; the
    // warning box is given once.
    view->setPatientBand(other ? others_.bandText(*other, patient) : QString());
    // A patient other than the record's takes the warning box; only without one does an unreadable
    // name get a box of its own.
    if (other && others_.firstWarning(item.name))
        voice_.tell(others_.warning(item.name, *other, patient), {});
    else if (picture.nameUnreadable && others_.firstWarning(item.name))
        voice_.tell(item.name + "\n" + others_.unreadableName(unread), {});
    // Frames above one join the size: 512 x 512 with 30 frames gives "[512x512x30]".
    return dimensionsText({picture.width, picture.height}, picture.frames);
}

void DicomPresenter::stop()
{
    area_.view->setPatientBand({});
    area_.view->setKeepGrey(false);
    area_.view->setOverlay({});
    dicom_->close();
}

}  // namespace imagora
