// C-FIND in the Study Root model: a node's studies of a patient, then a
// study's series. Rows come one by one as the node sends them, so a list
// of thousands fills while the user watches and a cancel stops the node.
#pragma once

#include "pacs/connection.h"

#include <QDate>
#include <QString>

#include <functional>

namespace imagora::pacs {

// What to look for; an empty key matches everything.
struct StudyQuery {
    // The birth number or any patient ID. A "/" in it matches with or
    // without the separator ("785612/1234" finds "7856121234" too).
    QString patientId;
    // Family and given names in any order, each word the start of a word
    // of the patient's name; letter case, accents and DICOM's "^" aside.
    // Matched here on the answers, since nodes differ in how (and whether)
    // they fold case and accents.
    QString patientName;
    QDate from;  // study date, both ends included
    QDate to;
};

struct StudyRow {
    QString studyUid;
    QString patientName;   // as read: "Family Given"
    QString patientId;
    QString birthDate;     // YYYYMMDD as the node sent it
    QString sex;
    QString date;          // YYYYMMDD
    QString time;
    QString accession;
    QString description;
    QString modalities;    // "CT\\SR" as sent, "\\" between them
    int series = -1;       // -1: the node did not say
    int pictures = -1;
};

struct SeriesRow {
    QString seriesUid;
    QString modality;
    QString date;
    QString number;
    QString description;
    int pictures = -1;
};

// Called for each row; false stops the search (the node is told to cancel).
using StudyFound = std::function<bool(const StudyRow &)>;
using SeriesFound = std::function<bool(const SeriesRow &)>;

// Done after the last row, Cancelled when a callback or `cancel` stopped it.
Status findStudies(const Connection &connection, const StudyQuery &query, const StudyFound &found,
                   const CancelPoll &cancel = {});
Status findSeries(const Connection &connection, const QString &studyUid, const SeriesFound &found,
                  const CancelPoll &cancel = {});

// Whether the words of `query` match the DICOM person name `dicomName`
// as StudyQuery::patientName says.
bool nameMatches(const QString &query, const QString &dicomName);

}  // namespace imagora::pacs
