// The guard against DICOM items of another patient: each DICOM item's
// patient (name and ID, from the header cache: read once per file version)
// is compared with the record's; an item that contradicts it is warned of
// once and saved only after the user agreed, once per item. No widgets: the
// window colours its list lines, shows the warnings and asks the question.
#pragma once

#include "dicom/dicom_file.h"
#include "dicom/header_cache.h"
#include "record/open_record.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace imagora {

// A record's patient, from the header record.
struct RecordPatient {
    QString surname;
    QString firstName;
    QString birthNumber;
};

// Whether nothing of the item's patient contradicts the record's: an ID
// given that is not the birth number (compared without separators), or a
// name given that is not the record's (family and given names, in any
// letter case, accents aside). An item without ID and name, or a record
// without a patient, contradicts nothing; nor does a name that could not be
// read (its character set not converted), which is not compared.
bool samePatient(const DicomPatient &item, const RecordPatient &record);
// A person name of DICOM ("Family^Given^Middle^Prefix^Suffix") as it is
// read: "Family Given Middle".
QString personName(const QString &dicomName);

class OtherPatients {
public:
    using Text = std::function<QString(int, const char *)>;
    // The patients come from `headers`, which the frame stepper shares.
    OtherPatients(Text tx, DicomHeaderCache &headers);

    // The patient of the DICOM file at `path` when it contradicts the
    // record's, or when its name could not be read and the record has a
    // patient (the user is asked then).
    std::optional<DicomPatient> of(const QString &path, const RecordPatient &record);
    // True the first time for an item name: its warning is due.
    bool firstWarning(const QString &name);
    // True the first time for an item name: the log line about its texts
    // that could not be read is due (not again at each step of a stack).
    bool firstNote(const QString &name);
    // The warning of an item of another patient, or of one whose name
    // could not be read.
    QString warning(const QString &item, const DicomPatient &patient, const RecordPatient &record) const;
    // The line of the band shown on a picture of another patient: its
    // patient's name and ID; for a name that could not be read, a call to
    // check the patient with the ID alone.
    QString bandText(const DicomPatient &patient, const RecordPatient &record) const;
    // That the patient's name could not be read, naming the character set.
    QString unreadableName(const DicomPatient &patient) const;

    // A DICOM item of another patient: its index in the items given, its
    // warning, and whether the warning is due (the first for the item).
    struct Found {
        int index = 0;
        QString warning;
        bool due = false;
    };
    // The DICOM items among `items` (files of `folder`) of another patient.
    std::vector<Found> find(std::span<const Item> items, const QString &folder, const RecordPatient &record);
    // The names of those whose save was not agreed to yet.
    QStringList notAgreed(std::span<const Item> items, const QString &folder, const RecordPatient &record);
    void agree(const QStringList &names);

    // A new record: its items are warned of and asked for anew (the
    // header cache's owner makes them read anew).
    void forget();

private:
    Text tx_;
    DicomHeaderCache &headers_;
    QSet<QString> warned_;
    QSet<QString> noted_;
    QSet<QString> agreed_;
};

}  // namespace imagora
