/*
 * Moves what a retrieval wrote into a scratch folder into the record folder. fetchIntoRecord
 * creates the record folder, makes a scratch folder inside it, runs retrieve into it and calls
 * fileObjects only after a Done retrieval. fileObjects sorts each file: it counts unreadable
 * files, lists other patients' files, and renames the rest into place. QTemporaryDir deletes the
 * scratch folder and anything left in it when fetchIntoRecord returns.
 */
#include "pacs/filing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace imagora::pacs {

void fileObjects(const QString &scratchFolder, const QString &recordFolder, const RecordPatient &patient,
                 FetchResult &result)
{
    // Only regular files, no symlinks, in name order, so the filed and other-patient lists come
    // out in a stable order.
    const QFileInfoList objects = QDir(scratchFolder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &object : objects) {
        const DicomPatient whose = readDicomPatient(object.filePath());
        if (!whose.read) {
            ++result.unreadable;
            continue;
        }
        if (!samePatient(whose, patient)) {
            result.otherPatient.push_back({object.fileName(), whose});
            continue;
        }
        const QString target = QDir(recordFolder).filePath(object.fileName());
        // An existing target is not overwritten or counted; the object stays in scratch and is
        // deleted with it.
        if (QFileInfo::exists(target))
            continue;
        // The scratch folder is inside the record folder, so this is a rename on one file system.
        // A failure sets LocalFailed but the loop goes on, and a later failure replaces the
        // reason.
        if (QFile::rename(object.filePath(), target))
            result.filed << target;
        else
            result.retrieval.status = {Outcome::LocalFailed, QStringLiteral("cannot move %1 into %2").arg(object.fileName(), recordFolder)};
    }
}

FetchResult fetchIntoRecord(const Connection &connection, const RetrieveRequest &request, const QString &recordFolder,
                            const RecordPatient &patient, const RetrieveProgress &progress, const CancelPoll &cancel)
{
    FetchResult result;
    if (!QDir().mkpath(recordFolder)) {
        result.retrieval.status = {Outcome::LocalFailed, QStringLiteral("cannot create %1").arg(recordFolder)};
        return result;
    }
    // QTemporaryDir replaces the XXXXXX with a unique name; the leading dot keeps the folder
    // hidden.
    QTemporaryDir scratch(QDir(recordFolder).filePath(QStringLiteral(".fetch-XXXXXX")));
    if (!scratch.isValid()) {
        result.retrieval.status = {Outcome::LocalFailed, scratch.errorString()};
        return result;
    }
    result.retrieval = retrieve(connection, request, scratch.path(), progress, cancel);
    // Objects of a failed or cancelled retrieval are never filed, only deleted with the scratch
    // folder.
    if (result.retrieval.status.ok())
        fileObjects(scratch.path(), recordFolder, patient, result);
    return result;
}

}  // namespace imagora::pacs
