// The record window's PACS command: the PACS window with the record's
// patient, the acquisition folder to file into and the items to send.
#include "pacs/secondary_capture.h"
#include "window/pacs_dialog.h"
#include "window/viewer_window.h"

#include <QDir>
#include <QFileInfo>

namespace imagora {

void ViewerWindow::openPacs()
{
    if (!pacs_) {
        pacs_ = new PacsDialog(this, startup_.settings.pacs, [this](int n, const char *fallback) { return tx(n, fallback); });
        pacs_->fetched = [this](const QStringList &filed) {
            loadFolder(QFileInfo(filed.first()).path(), QFileInfo(filed.first()).fileName(), true);
        };
    }
    if (pacs_->isVisible() && pacs_->working()) {
        pacs_->raise();
        return;
    }
    pacs_->setSettings(startup_.settings.pacs);
    // Fetched objects arrive the way the acquisition program's do; without
    // an acquisition folder they go to one inside the work folder.
    const QString folder = startup_.settings.dataPath.isEmpty() ? QDir(startup_.workFolder).filePath("pacs")
                                                                : startup_.settings.dataPath;
    std::vector<PacsSendItem> items;
    for (const Item &item : record_.items()) {
        const QString path = QDir(startup_.workFolder).filePath(item.name);
        if (item.kind == ItemKind::Dicom || item.kind == ItemKind::Picture)
            items.push_back({item.name, path, item.kind == ItemKind::Dicom, QFileInfo(path).lastModified()});
    }
    // A record of the database names the same study and series at every
    // send; a file's or the acquisition folder's pictures keep theirs for
    // the session.
    const QString uidsFile = QDir(startup_.workFolder).filePath(".pacs.ini");
    pacs::recordUids(uidsFile, pacs::derivedRecordUids(record_.birthNumber(), record_.recordTime()));
    pacs_->setRecord(recordPatient(), folder, uidsFile, items);
    pacs_->show();
    pacs_->raise();
}

}  // namespace imagora
