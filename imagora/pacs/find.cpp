/*
 * Builds C-FIND identifiers for the Study Root model and runs each one on its own association,
 * turning every answer into a StudyRow or SeriesRow for the caller's callback. findStudies and
 * findSeries fill in the keys. runFind then opens a FindScu, sends the request and lets
 * handleFINDResponse pass each pending answer to a row-building lambda. A false from that lambda,
 * or a true from the cancel poll, makes the user send C-CANCEL and stop reading. Patient ID and
 * name are checked again on each study answer, because the node is sent a wildcard ID and no name
 * at all.
 */
#include "pacs/find.h"

#include "dicom/other_patients.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dimse.h>

#include <QStringList>

namespace imagora::pacs {

namespace {

// Letters without accents and case, words split at spaces, commas and "^".
QStringList foldedWords(const QString &text)
{
    // Decomposing to NFD splits an accented letter into its base letter and a non-spacing mark, so
    // dropping the marks leaves the base: "Ábc^Déf" becomes "Abc Def" and, after folding and
    // splitting, ["abc", "def"].
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        plain += (c == QLatin1Char('^') || c == QLatin1Char(',')) ? QLatin1Char(' ') : c;
    }
    return plain.toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString text(DcmItem *item, const DcmTagKey &key)
{
    OFString value;
    // A missing element or a failed read gives an empty string, so absent and empty attributes
    // look the same to callers.
    if (item->findAndGetOFStringArray(key, value).bad())
        return {};
    return QString::fromUtf8(value.c_str()).trimmed();
}

int count(DcmItem *item, const DcmTagKey &key)
{
    bool ok = false;
    // Anything that does not parse as an integer, including an absent element, becomes -1, the
    // rows' value for "the node did not say".
    const int n = text(item, key).toInt(&ok);
    return ok ? n : -1;
}

QString dateRange(const QDate &from, const QDate &to)
{
    // With neither end set, StudyDate is sent empty, which matches every study.
    if (!from.isValid() && !to.isValid())
        return {};
    const auto day = [](const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(); };
    // Equal ends give a single day. Otherwise an unset end stays empty: "YYYYMMDD-" when only from
    // is set, and "-YYYYMMDD" when only to is set.
    if (from.isValid() && from == to)
        return day(from);
    return day(from) + QLatin1Char('-') + day(to);
}

void put(DcmDataset &keys, const DcmTagKey &key, const QString &value = {})
{
    // With the default empty value the attribute is a return key: the node fills it in each answer
    // and does not filter on it.
    keys.putAndInsertString(key, value.toUtf8().constData());
}

// The user of one C-FIND: hands each answer to `onAnswer` as it arrives
// and cancels at the node when told to stop.
class FindScu : public Scu {
public:
    std::function<bool(DcmDataset &)> onAnswer;
    CancelPoll cancel;
    bool stopped = false;
    // Keeps the last non-pending status; it stays Success when no final answer was read.
    Uint16 finalStatus = STATUS_Success;

    OFCondition handleFINDResponse(T_ASC_PresentationContextID presID, QRResponse *response,
                                   OFBool &waitForNextResponse) override
    {
        waitForNextResponse = OFFalse;
        if (!response)
            return EC_IllegalParameter;
        // A non-pending status is the node's final answer and ends the exchange.
        if (!DICOM_PENDING_STATUS(response->m_status)) {
            finalStatus = response->m_status;
            return EC_Normal;
        }
        waitForNextResponse = OFTrue;
        if (stopped)
            return EC_Normal;  // answers still in flight after the cancel
        if (response->m_dataset) {
            // Answers may come in any character set; converting them here lets text() read every
            // value as UTF-8.
            response->m_dataset->convertToUTF8();
            if (!onAnswer(*response->m_dataset))
                stopped = true;
        }
        if (!stopped && cancel && cancel())
            stopped = true;
        if (stopped) {
            // The association is aborted next; a slow node's last answers are not waited for.
            sendCANCELRequest(presID);
            // Clearing the flag makes sendFINDRequest return without reading the node's remaining
            // answers or its final status.
            waitForNextResponse = OFFalse;
        }
        return EC_Normal;
    }
};

Status runFind(const Connection &connection, DcmDataset &keys, const std::function<bool(DcmDataset &)> &onAnswer,
               const CancelPoll &cancel)
{
    FindScu scu;
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    scu.addPresentationContext(UID_FINDStudyRootQueryRetrieveInformationModel, syntaxes);
    scu.onAnswer = onAnswer;
    scu.cancel = cancel;
    Status status = scu.open(connection);
    if (!status.ok())
        return status;
    const T_ASC_PresentationContextID context =
        scu.findAnyPresentationContextID(UID_FINDStudyRootQueryRetrieveInformationModel, UID_LittleEndianExplicitTransferSyntax);
    if (context == 0) {
        scu.close(false);
        return {Outcome::Refused, QStringLiteral("the node offers no study search")};
    }
    // Declares the query values, which put() encodes as UTF-8, to be UTF-8.
    keys.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
    status = statusOf(scu.sendFINDRequest(context, &keys, nullptr));
    // A stop takes precedence over finalStatus, which after a cancel was either never read or is
    // the node's cancel status.
    if (status.ok() && scu.stopped) {
        scu.close(false);
        return {Outcome::Cancelled, {}};
    }
    if (status.ok() && scu.finalStatus != STATUS_Success)
        status = {Outcome::PeerFailed, QStringLiteral("status 0x%1").arg(scu.finalStatus, 4, 16, QLatin1Char('0'))};
    scu.close(status.ok());
    return status;
}

}  // namespace

bool nameMatches(const QString &query, const QString &dicomName)
{
    // Each query word must be the start of some word of the name, in any order. A query with no
    // words matches every name.
    const QStringList wanted = foldedWords(query);
    const QStringList words = foldedWords(dicomName);
    for (const QString &want : wanted) {
        bool found = false;
        for (const QString &word : words)
            found = found || word.startsWith(want);
        if (!found)
            return false;
    }
    return true;
}

Status findStudies(const Connection &connection, const StudyQuery &query, const StudyFound &found,
                   const CancelPoll &cancel)
{
    DcmDataset keys;
    put(keys, DCM_QueryRetrieveLevel, QStringLiteral("STUDY"));
    put(keys, DCM_StudyInstanceUID);
    put(keys, DCM_StudyDate, dateRange(query.from, query.to));
    put(keys, DCM_StudyTime);
    put(keys, DCM_AccessionNumber);
    // Sent empty so the node does not filter by name; the name is checked against the answers
    // below.
    put(keys, DCM_PatientName);
    QString id = query.patientId.trimmed();
    // The separator becomes a wildcard, so "785612/1234" asks for "785612*1234" and finds the
    // number written with or without the slash.
    id.replace(QLatin1Char('/'), QLatin1Char('*'));
    put(keys, DCM_PatientID, id);
    put(keys, DCM_PatientBirthDate);
    put(keys, DCM_PatientSex);
    put(keys, DCM_StudyDescription);
    put(keys, DCM_ModalitiesInStudy);
    put(keys, DCM_NumberOfStudyRelatedSeries);
    put(keys, DCM_NumberOfStudyRelatedInstances);
    // Answers must equal this once slashes are removed from both sides, for example "7856121234".
    const QString wantedId = query.patientId.trimmed().remove(QLatin1Char('/'));
    return runFind(connection, keys, [&](DcmDataset &answer) {
        StudyRow row;
        row.studyUid = text(&answer, DCM_StudyInstanceUID);
        row.patientName = personName(text(&answer, DCM_PatientName));
        row.patientId = text(&answer, DCM_PatientID);
        // The wildcard for the separator may find more than the number.
        if (!wantedId.isEmpty() && QString(row.patientId).remove(QLatin1Char('/')) != wantedId)
            return true;
        // Skipped answers return true so the search goes on; only found() can stop it.
        if (!query.patientName.trimmed().isEmpty() && !nameMatches(query.patientName, text(&answer, DCM_PatientName)))
            return true;
        row.birthDate = text(&answer, DCM_PatientBirthDate);
        row.sex = text(&answer, DCM_PatientSex);
        row.date = text(&answer, DCM_StudyDate);
        row.time = text(&answer, DCM_StudyTime);
        row.accession = text(&answer, DCM_AccessionNumber);
        row.description = text(&answer, DCM_StudyDescription);
        row.modalities = text(&answer, DCM_ModalitiesInStudy);
        row.series = count(&answer, DCM_NumberOfStudyRelatedSeries);
        row.pictures = count(&answer, DCM_NumberOfStudyRelatedInstances);
        // A false from the caller stops the search and makes FindScu send C-CANCEL.
        return found(row);
    }, cancel);
}

Status findSeries(const Connection &connection, const QString &studyUid, const SeriesFound &found,
                  const CancelPoll &cancel)
{
    DcmDataset keys;
    // Series level under one study: the study UID is the matching key, and the other attributes
    // are return keys.
    put(keys, DCM_QueryRetrieveLevel, QStringLiteral("SERIES"));
    put(keys, DCM_StudyInstanceUID, studyUid);
    put(keys, DCM_SeriesInstanceUID);
    put(keys, DCM_Modality);
    put(keys, DCM_SeriesDate);
    put(keys, DCM_SeriesNumber);
    put(keys, DCM_SeriesDescription);
    put(keys, DCM_NumberOfSeriesRelatedInstances);
    return runFind(connection, keys, [&](DcmDataset &answer) {
        SeriesRow row;
        row.seriesUid = text(&answer, DCM_SeriesInstanceUID);
        row.modality = text(&answer, DCM_Modality);
        row.date = text(&answer, DCM_SeriesDate);
        row.number = text(&answer, DCM_SeriesNumber);
        row.description = text(&answer, DCM_SeriesDescription);
        row.pictures = count(&answer, DCM_NumberOfSeriesRelatedInstances);
        return found(row);
    }, cancel);
}

}  // namespace imagora::pacs
