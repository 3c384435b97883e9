// The window's DICOM items: shown through the DICOM control, told when they
// cannot be, and guarded against pictures of another patient.
#include "window/viewer_window.h"

#include "dicom/dicom_view.h"
#include "picture/view.h"
#include "record/item_files.h"

#include <QListWidget>
#include <QStyle>

namespace imagora {

namespace {

// English text for each error, used as tx's fallback when the text number from dicomErrorText has
// no translation; None yields an empty text.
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

QString ViewerWindow::showDicom(Item &item, const QString &path)
{
    still_->setPlaceholder(item.name);
    if (!dicom_->open(path, &item.marks, &item.curves)) {
        // On failure the picture is cleared and the placeholder set again, so the view shows the
        // item's name instead of a picture.
        still_->setPicture({}, nullptr, nullptr);
        still_->setPlaceholder(item.name);
        // The message is both logged and shown; the empty return gives the caller no dimensions.
        QString text = tx(600, "The DICOM file cannot be shown:") + " " + item.name + "\n" +
                       tx(dicomErrorText(dicom_->error()), errorFallback(dicom_->error()));
        if (!dicom_->detail().isEmpty())
            text += " (" + dicom_->detail() + ")";
        log(text);
        showText(text);
        return {};
    }
    const RecordPatient patient{record_.surname(), record_.firstName(), record_.birthNumber()};
    // The warning is shown only when the file names another patient and firstWarning answers true
    // for this item's name.
    if (const auto other = dicom_->otherPatient(path, patient); other && dicom_->firstWarning(item.name))
        showText(dicom_->wrongPatientText(item.name, *other, patient));
    const DicomPicture &picture = *dicom_->picture();
    // The result reads "[512x512]", with a third number only for more than one frame:
    // "[512x512x30]".
    QString dimensions = "[" + QString::number(picture.width) + "x" + QString::number(picture.height);
    if (picture.frames > 1)
        dimensions += "x" + QString::number(picture.frames);
    return dimensions + "]";
}

void ViewerWindow::markOtherPatients()
{
    const RecordPatient patient{record_.surname(), record_.firstName(), record_.birthNumber()};
    QStringList warnings;
    const std::vector<Item> &items = record_.items();
    // The bound on list_->count() keeps list_->item(i) in range when the list has fewer lines than
    // the record has items; item i is taken to be line i.
    for (int i = 0; i < int(items.size()) && i < list_->count(); ++i) {
        const Item &item = items[size_t(i)];
        const QString path = startup_.workFolder + "/" + item.name;
        if (item.type != '1' || !isDicomFile(path))
            continue;
        const auto other = dicom_->otherPatient(path, patient);
        if (!other)
            continue;
        const QString text = dicom_->wrongPatientText(item.name, *other, patient);
        QListWidgetItem *line = list_->item(i);
        line->setForeground(Qt::red);
        line->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        line->setToolTip(text);
        // The UserRole flag marks the line as showing another patient's picture.
        line->setData(Qt::UserRole, true);
        if (dicom_->firstWarning(item.name))
            warnings << text;
    }
    // All warnings of one pass go out together: one log entry and one message, with blank lines
    // between them.
    if (!warnings.isEmpty()) {
        log(warnings.join("\n"));
        showText(warnings.join("\n\n"));
    }
}

bool ViewerWindow::otherPatientsSaveAllowed()
{
    const RecordPatient patient{record_.surname(), record_.firstName(), record_.birthNumber()};
    QStringList names;
    for (const Item &item : record_.items()) {
        const QString path = startup_.workFolder + "/" + item.name;
        // Items whose save was already agreed are left out, so a question that was answered does
        // not come back for them.
        if (item.type == '1' && !dicom_->saveAgreed(item.name) && isDicomFile(path) &&
            dicom_->otherPatient(path, patient))
            names << item.name;
    }
    if (names.isEmpty())
        return true;
    const QString question = tx(633, "The record holds pictures of another patient:") + "\n" + names.join("\n") +
                             "\n\n" + tx(635, "Save them with this record?");
    // Declining stops the save; agreeing records each name, so later saves pass those items
    // without asking.
    if (!askOtherPatient(question))
        return false;
    for (const QString &name : names)
        dicom_->agreeSave(name);
    return true;
}

}  // namespace imagora
