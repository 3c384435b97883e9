// The window's loads and saves: the open record does the work; the window
// tells what failed, shows what was loaded and keeps the editors in step.
#include "window/viewer_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTime>

namespace imagora {

void ViewerWindow::loadFromDatabase()
{
    ReadResult read;
    const bool stored = record_.readDatabase(read);
    showPatient();
    if (stored)
        takeRecord(read, true);
    log("QDB: RecordCnt = " + QString::number(record_.items().size()));
    if (record_.items().empty() && !record_.unreadable() && !startup_.settings.dataPath.isEmpty()) {
        loadFolder(startup_.settings.dataPath, {}, true);
        record_.setChanged(!record_.items().empty());
        if (record_.changed())
            log("NacistZDatabaze,RecordCnt=0,NacistZeZdrojovehoAdresare: F2SaveChanges = TRUE");
        return;
    }
    // The header's name; a record saved without one keeps its name in the data.
    const QString exam = record_.headerExamination();
    selectExamination(exam.isEmpty() ? record_.storedTitle() : exam);
}

bool ViewerWindow::takeRecord(ReadResult &read, bool fromDatabase)
{
    showSaved({});
    if (read.status == ReadResult::NoRecord)
        return true;
    if (read.status != ReadResult::Ok) {
        record_.setUnreadable(fromDatabase);
        // The version was logged as it was read; the text follows "QDB: ".
        const QString text = tx(47, "The stored data of the record cannot be read.");
        log("QDB: " + text);
        if (!read.problem.empty())
            log("QDB: " + QString::fromStdString(read.problem));
        showText(text);
        updateButtons();
        return false;
    }
    record_.take(read);
    if (read.record.report)
        setReportRtf(QByteArray(reinterpret_cast<const char *>(read.record.report->data()),
                                qsizetype(read.record.report->size())));
    updateButtons();
    showCurrent();
    return true;
}

void ViewerWindow::loadFolder(const QString &folder, const QString &select, bool fromAcquisition)
{
    // The acquisition folder is named in the title; the work folder is the
    // viewer's own temporary one and means nothing to the user.
    if (!startup_.connected)
        setCaption(QDir(folder) == QDir(startup_.workFolder) ? QString() : " [ " + folder + " ] ");
    record_.loadFolder(folder, select, fromAcquisition, watch_);
    updateButtons();
    showCurrent();
}

void ViewerWindow::onWatchTick(const QStringList &files)
{
    // Any file that is not an item yet counts as new (a count alone would
    // miss a new file while pasted items make the list longer).
    const QStringList names = itemNames();
    QStringList fresh;
    for (const QString &name : files)
        if (!names.contains(name))
            fresh << name;
    if (fresh.isEmpty())
        return;
    for (const QString &name : fresh)
        if (!watch_.complete(name)) {
            setCaption(" [ " + startup_.settings.dataPath + " ] ?");
            return;
        }
    loadFolder(startup_.settings.dataPath, {}, true);
    record_.setChanged(true);
    log("Timer1(FileListBox1.Count <> FileList.Count): F2SaveChanges = TRUE");
}

bool ViewerWindow::loadFromFile(const QString &path)
{
    ReadResult read;
    QString exam;
    switch (record_.readFile(path, read, exam)) {
    case OpenRecord::FileRead::Unopened:
        showMessage(47, "The stored data of the record cannot be read.");
        return false;
    case OpenRecord::FileRead::Refused:
        takeRecord(read, false);
        return false;
    case OpenRecord::FileRead::Read:
        break;
    }
    showPatient();
    // The file's own examination, or none: never the one shown before.
    selectExamination(exam);
    // The title names where the items come from now.
    if (!startup_.connected)
        setCaption(" [ " + QDir::toNativeSeparators(path) + " ] ");
    takeRecord(read, false);
    editors_.keepReportAsLoaded();
    return true;
}

bool ViewerWindow::saveToDatabase()
{
    if (!startup_.connected || !headerOpen_)
        return false;
    if (record_.unreadable()) {
        showMessage(44, "The record could not be saved.");
        log("the stored record could not be read; it is not saved over");
        return false;
    }
    if (!otherPatientsSaveAllowed())
        return false;
    storeDocument();
    switch (record_.saveToDatabase(examination(), reportRtf(), editors_.reportText())) {
    case OpenRecord::Saved::Done:
        break;
    case OpenRecord::Saved::HeaderInvalid:
        showMessage(44, "The record could not be saved.");
        showSaved({});
        log(tx(45, "The header data of the record are not valid."));
        return false;
    case OpenRecord::Saved::NoBlock:
    case OpenRecord::Saved::Refused:
        showMessage(44, "The record could not be saved.");
        showSaved({});
        return false;
    }
    editors_.reportSaved();
    log("UlozitDoDatabaze: F2SaveChanges = FALSE");
    showSaved(tx(712, "Saved to the database at %1").arg(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)));
    return true;
}

bool ViewerWindow::saveToFile(const QString &path)
{
    if (!otherPatientsSaveAllowed())
        return false;
    storeDocument();
    if (const WriteResult saved = record_.saveToFile(path, examination(), reportRtf()); !saved) {
        log("cannot write " + path + ": " + saved.error);
        showMessage(44, "The record could not be saved.");
        showSaved({});
        return false;
    }
    editors_.keepReportAsLoaded();
    showSaved(tx(713, "Saved to %1 at %2")
                  .arg(QFileInfo(path).fileName(), QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)));
    return true;
}

}  // namespace imagora
