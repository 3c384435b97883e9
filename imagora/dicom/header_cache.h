// The header of each DICOM item, read once per version of its file: one
// read of the data set up to its pixels (`loadDicomHeader`) gives the
// item's patient, for the guard against pictures of another patient
// (other_patients.h), and its place in its series, for the stack of frames
// (dicom_series.h). Both use one cache, so a record's files are read once
// for both; a file whose size or time of last change differs from what was
// read is read again.
#pragma once

#include "dicom/dicom_file.h"
#include "dicom/dicom_series.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace imagora {

struct DicomHeader {
    DicomPatient patient;
    DicomPlace place;
};

// Both from one read of the file; `read` is false in both when the file is
// no DICOM file or cannot be read.
DicomHeader readDicomHeader(const QString &path);

class DicomHeaderCache {
public:
    // The header of the file at `path`: the one read before when the file
    // is still the same version, else read now.
    DicomHeader of(const QString &path);
    // A new record: every file is read again.
    void forget();

private:
    struct Read {
        qint64 size = -1;
        QDateTime written;
        DicomHeader header;
    };
    QHash<QString, Read> read_;
};

}  // namespace imagora
