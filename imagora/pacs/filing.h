// Fetched objects into the record: a retrieval writes into a scratch
// folder beside the record's incoming files; only when it ended well is
// each object checked against the record's patient and moved (renamed,
// whole) into the folder the viewer takes items from, the acquisition
// folder. An object of another patient is never filed: it is listed with
// its patient so the caller can say so.
#pragma once

#include "dicom/other_patients.h"
#include "pacs/retrieve.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace imagora::pacs {

struct OtherPatientObject {
    QString file;           // the object's file name
    DicomPatient patient;   // whom it belongs to
};

struct FetchResult {
    RetrieveResult retrieval;
    QStringList filed;                          // paths in the record folder
    std::vector<OtherPatientObject> otherPatient;
    int unreadable = 0;                         // objects without a readable patient module
    bool ok() const { return retrieval.status.ok() && otherPatient.empty() && unreadable == 0; }
};

// Retrieves `request` into a scratch folder inside `recordFolder` (hidden,
// so the folder watch passes it by), files what belongs to `patient` when
// the retrieval was Done, and removes the scratch folder in every case.
// An object already in the record folder under the same name is left as it
// is. A record without a patient files every object.
FetchResult fetchIntoRecord(const Connection &connection, const RetrieveRequest &request, const QString &recordFolder,
                            const RecordPatient &patient, const RetrieveProgress &progress = {},
                            const CancelPoll &cancel = {});

// The filing step alone: moves the objects of `scratchFolder` that belong
// to `patient` into `recordFolder`.
void fileObjects(const QString &scratchFolder, const QString &recordFolder, const RecordPatient &patient,
                 FetchResult &result);

}  // namespace imagora::pacs
