// Pictures that are not DICOM (JPEG and the like) as DICOM Secondary
// Capture objects for a node: the JPEG's own bytes are carried unchanged,
// with the patient of the header record and the study and series the
// record was given once.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace imagora::pacs {

// The record's patient as DICOM wants it.
struct Patient {
    QString familyName;
    QString givenName;
    QString id;          // the birth number
    QDate birthDate;
    QString sex;         // "M", "F", "O" or empty
};

// The patient of a header record: the birth number is the ID, and the
// birth date and sex are read from it (YYMMDD, the month raised by 50 for
// women and by 20 when the month's numbers ran out; nine digits before 1954).
// A number that is not one leaves them empty.
Patient patientOfRecord(const QString &surname, const QString &firstName, const QString &birthNumber);

// The study and series every sent picture of a record belongs to.
struct RecordUids {
    QString study;
    QString series;
};

// The UIDs of a record of the database, derived from the patient's birth
// number and the record's time ("2.25." and a name-based UUID of them): the
// record names the same study and series at every send, in any session and
// from any workstation, with nothing stored. Empty when either is unknown.
RecordUids derivedRecordUids(const QString &birthNumber, const QDateTime &recordTime);

// The record's UIDs in `iniFile` (section "Pacs"), where the PACS window
// and the command line find them: `derived` when given (another record may
// have left its UIDs there), else the ones kept there, else new ones; what
// is returned is written there. Empty UIDs when the file cannot be written: the UIDs would not be
// the same next time.
RecordUids recordUids(const QString &iniFile, const RecordUids &derived = {});

// Writes `jpegFile` as a Secondary Capture object `outFile` (JPEG baseline
// or extended transfer syntax, the picture's bytes untouched), number
// `instance` of the record's series, dated `taken`. An empty string when
// written, else why not.
QString writeSecondaryCapture(const QString &jpegFile, const QString &outFile, const Patient &patient,
                              const RecordUids &uids, int instance, const QDateTime &taken);

}  // namespace imagora::pacs
