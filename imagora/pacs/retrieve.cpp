/*
 * Fetches a study or series into a folder in one of two ways. With C-GET the node sends the
 * objects back over the association the viewer opened. With C-MOVE the node opens its own
 * association to a storage provider that the viewer runs on a second thread. Both paths build the
 * same identifier with retrieveKeys and feed every C-GET or C-MOVE answer to a RetrieveAnswers,
 * which keeps the announced total and the final counts. Progress and cancel go through the
 * caller's callbacks, and received counts the objects written on the viewer's side.
 */
#include "pacs/retrieve.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dimse.h>
#include <dcmtk/dcmnet/dstorscp.h>

#include <QDir>

#include <algorithm>
#include <atomic>
#include <thread>

namespace imagora::pacs {

namespace {

// The transfer syntaxes the viewer takes pictures in: uncompressed first,
// then the compressions it decodes, so a node need not convert them.
OFList<OFString> pictureSyntaxes()
{
    // The list order is the order in which each storage class offers its syntaxes.
    OFList<OFString> syntaxes;
    for (const char *uid : {UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax,
                            UID_JPEGProcess1TransferSyntax, UID_JPEGProcess2_4TransferSyntax,
                            UID_JPEGProcess14SV1TransferSyntax, UID_JPEGLSLosslessTransferSyntax,
                            UID_JPEGLSLossyTransferSyntax, UID_JPEG2000LosslessOnlyTransferSyntax,
                            UID_JPEG2000TransferSyntax, UID_RLELosslessTransferSyntax})
        syntaxes.push_back(uid);
    return syntaxes;
}

// The query/retrieve contexts carry no pixels, so the two uncompressed forms are enough.
OFList<OFString> plainSyntaxes()
{
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    return syntaxes;
}

DcmDataset retrieveKeys(const RetrieveRequest &request)
{
    DcmDataset keys;
    // A series UID switches to SERIES level, and the study UID stays as the key above it.
    const bool series = !request.seriesUid.isEmpty();
    keys.putAndInsertString(DCM_QueryRetrieveLevel, series ? "SERIES" : "STUDY");
    keys.putAndInsertString(DCM_StudyInstanceUID, request.studyUid.toUtf8().constData());
    if (series)
        keys.putAndInsertString(DCM_SeriesInstanceUID, request.seriesUid.toUtf8().constData());
    return keys;
}

int totalOf(const RetrieveResponse &response)
{
    // The counts are optional; a node that leaves them out sends zeros.
    const int total = response.m_numberOfRemainingSubops + response.m_numberOfCompletedSubops
                      + response.m_numberOfFailedSubops + response.m_numberOfWarningSubops;
    return total > 0 ? total : -1;
}

// After the last answer: Done only for a whole retrieval without failures.
Status finalStatus(Uint16 status, int failed)
{
    // Success with failed sub-operations still counts as a failure.
    if (status == STATUS_Success && failed <= 0)
        return {};
    // A warning (0xBxxx) means partial failure; a warning that reports zero failures is still
    // counted as one.
    if (status == STATUS_Success || (status & 0xF000) == 0xB000)
        return {Outcome::PeerFailed, QStringLiteral("%1 objects could not be sent").arg(std::max(1, failed))};
    return {Outcome::PeerFailed, QStringLiteral("status 0x%1").arg(status, 4, 16, QLatin1Char('0'))};
}

// What the node's answers to a C-GET or C-MOVE said: the total it announced,
// and its final status and failures once the last answer came.
struct RetrieveAnswers {
    int total = -1;
    int failed = 0;
    bool answered = false;
    Uint16 status = STATUS_Success;

    void take(const RetrieveResponse *response)
    {
        if (!response)
            return;
        // The total is refreshed on every answer; status and failures are taken only from the
        // final, non-pending one.
        total = totalOf(*response);
        if (!DICOM_PENDING_STATUS(response->m_status)) {
            answered = true;
            status = response->m_status;
            failed = int(response->m_numberOfFailedSubops);
        }
    }

    // The outcome of a retrieval whose request itself went through.
    Status outcome() const
    {
        // Without a final answer the retrieval is not known to be whole, so it fails even when the
        // request call itself succeeded.
        return answered ? finalStatus(status, failed) : Status{Outcome::PeerFailed, QStringLiteral("no final answer")};
    }
};

// C-GET: the node sends each object back on the same association.
class GetScu : public Scu {
public:
    RetrieveProgress progress;
    CancelPoll cancel;
    RetrieveAnswers answers;
    int received = 0;
    bool cancelled = false;

    OFCondition handleSTORERequest(T_ASC_PresentationContextID presID, DcmDataset *incomingObject,
                                   OFBool &continueCGETSession, Uint16 &cStoreReturnStatus) override
    {
        // The base class writes the object to the storage directory and sets the status sent back
        // to the node.
        const OFCondition condition = Scu::handleSTORERequest(presID, incomingObject, continueCGETSession, cStoreReturnStatus);
        if (condition.good())
            ++received;
        // Progress is reported after every object, stored or not, with the last total heard from
        // the node.
        if (progress)
            progress(received, answers.total);
        if (cancel && cancel()) {
            cancelled = true;
            // Ending the C-GET session stops the wait for further objects; getInto sees cancelled
            // and closes with false.
            continueCGETSession = OFFalse;
        }
        return condition;
    }

    OFCondition handleCGETResponse(T_ASC_PresentationContextID presID, RetrieveResponse *response,
                                   OFBool &continueCGETSession) override
    {
        const OFCondition condition = Scu::handleCGETResponse(presID, response, continueCGETSession);
        // The counts arrive in C-GET answers, and a cancel is checked between answers as well as
        // between objects.
        answers.take(response);
        if (cancel && cancel()) {
            cancelled = true;
            continueCGETSession = OFFalse;
        }
        return condition;
    }
};

RetrieveResult getInto(const Connection &connection, const RetrieveRequest &request, const QString &folder,
                       const RetrieveProgress &progress, const CancelPoll &cancel)
{
    GetScu scu;
    scu.progress = progress;
    scu.cancel = cancel;
    scu.setStorageDir(QDir::toNativeSeparators(folder).toLocal8Bit().constData());
    // Each incoming object is written to the folder on disk rather than kept in memory.
    scu.setStorageMode(DCMSCU_STORAGE_DISK);
    scu.addPresentationContext(UID_GETStudyRootQueryRetrieveInformationModel, plainSyntaxes());
    // One association takes at most 128 contexts; the long list of storage
    // classes of a retrieving user fits beside the C-GET one.
    const OFList<OFString> syntaxes = pictureSyntaxes();
    // 126 storage contexts plus the C-GET context make 127; any storage classes past the 126th are
    // not offered.
    for (int i = 0; i < std::min(numberOfDcmLongSCUStorageSOPClassUIDs, 126); ++i)
        scu.addPresentationContext(dcmLongSCUStorageSOPClassUIDs[i], syntaxes, ASC_SC_ROLE_SCP);
    RetrieveResult result;
    result.status = scu.open(connection);
    if (!result.status.ok())
        return result;
    const T_ASC_PresentationContextID context =
        scu.findAnyPresentationContextID(UID_GETStudyRootQueryRetrieveInformationModel, UID_LittleEndianExplicitTransferSyntax);
    if (context == 0) {
        scu.close(false);
        result.status = {Outcome::Refused, QStringLiteral("the node offers no C-GET")};
        return result;
    }
    DcmDataset keys = retrieveKeys(request);
    result.status = statusOf(scu.sendCGETRequest(context, &keys, nullptr));
    // Counts are copied before the checks, so a cancelled or failed retrieval still reports what
    // arrived.
    result.received = scu.received;
    result.failed = scu.answers.failed;
    // A cancel overrides whatever status the interrupted request returned.
    if (scu.cancelled) {
        scu.close(false);
        result.status = {Outcome::Cancelled, {}};
        return result;
    }
    if (result.status.ok())
        result.status = scu.answers.outcome();
    scu.close(result.status.ok());
    return result;
}

// The viewer's own storage provider for C-MOVE: writes each object whole
// into the scratch folder and counts it; stops within a second of being told.
class Receiver : public DcmStorageSCP {
public:
    // Mutable because notifyInstanceStored is const. Atomic because the listening thread
    // increments it while the main thread reads it for progress.
    mutable std::atomic<int> stored{0};
    // Set by the main thread once the C-MOVE is over and read by the listening thread through the
    // two stop hooks.
    std::atomic<bool> stop{false};

protected:
    void notifyInstanceStored(const OFString &, const OFString &, const OFString &, DcmDataset *) const override
    {
        ++stored;
    }
    // With a one-second connection timeout, an idle listener gets here every second and ends once
    // stop is set.
    OFBool stopAfterConnectionTimeout() override { return stop.load(); }
    OFBool stopAfterCurrentAssociation() override { return stop.load(); }
};

class MoveScu : public Scu {
public:
    RetrieveProgress progress;
    CancelPoll cancel;
    // Must point at the running receiver before the move is sent, because its count is read on
    // every answer.
    const Receiver *receiver = nullptr;
    RetrieveAnswers answers;
    bool cancelled = false;

    OFCondition handleMOVEResponse(T_ASC_PresentationContextID presID, RetrieveResponse *response,
                                   OFBool &waitForNextResponse) override
    {
        const OFCondition condition = Scu::handleMOVEResponse(presID, response, waitForNextResponse);
        answers.take(response);
        // Progress comes from the receiver's count of stored files, not from the node's completed
        // count.
        if (progress)
            progress(receiver->stored.load(), answers.total);
        // A cancel is sent only while more answers are expected; after the final answer there is
        // nothing left to cancel.
        if (waitForNextResponse && cancel && cancel()) {
            cancelled = true;
            sendCANCELRequest(presID);
            waitForNextResponse = OFFalse;
        }
        return condition;
    }
};

RetrieveResult moveInto(const Connection &connection, const RetrieveRequest &request, const QString &folder,
                        const RetrieveProgress &progress, const CancelPoll &cancel)
{
    RetrieveResult result;
    Receiver receiver;
    receiver.setAETitle(connection.local.aeTitle.toUtf8().constData());
    receiver.setPort(static_cast<Uint16>(connection.local.receivePort));
    // Non-blocking accepts with a one-second timeout let the listening loop notice stop within
    // about a second.
    receiver.setConnectionBlockingMode(DUL_NOBLOCK);
    receiver.setConnectionTimeout(1);
    receiver.setACSETimeout(static_cast<Uint32>(connection.local.connectSeconds));
    receiver.setDIMSETimeout(static_cast<Uint32>(connection.local.responseSeconds));
    receiver.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    // No reverse lookup of the node's address is done, so incoming associations are not held up by
    // it.
    receiver.setHostLookupEnabled(OFFalse);
    receiver.setDirectoryGenerationMode(DcmStorageSCP::DGM_NoSubdirectory);
    // Files are named after their SOP instance UID plus ".dcm" and placed directly in the folder.
    receiver.setFilenameGenerationMode(DcmStorageSCP::FGM_SOPInstanceUID);
    receiver.setFilenameExtension(".dcm");
    OFCondition condition = receiver.setOutputDirectory(QDir::toNativeSeparators(folder).toLocal8Bit().constData());
    const OFList<OFString> syntaxes = pictureSyntaxes();
    // DCMTK keeps one list of at most 128 contexts per profile, as for the
    // C-GET; the provider answers C-ECHO by itself.
    for (int i = 0; condition.good() && i < std::min(numberOfDcmLongSCUStorageSOPClassUIDs, 126); ++i)
        condition = receiver.addPresentationContext(dcmLongSCUStorageSOPClassUIDs[i], syntaxes);
    if (condition.good())
        condition = receiver.openListenPort();
    if (condition.bad()) {
        result.status = {Outcome::LocalFailed,
                         QStringLiteral("cannot receive on port %1: %2").arg(connection.local.receivePort).arg(QString::fromUtf8(condition.text()))};
        return result;
    }
    // The thread holds a reference to receiver; every path below reaches join before receiver goes
    // out of scope.
    std::thread listening([&receiver] { receiver.acceptAssociations(); });

    MoveScu scu;
    scu.progress = progress;
    scu.cancel = cancel;
    scu.receiver = &receiver;
    scu.addPresentationContext(UID_MOVEStudyRootQueryRetrieveInformationModel, plainSyntaxes());
    result.status = scu.open(connection);
    if (result.status.ok()) {
        const T_ASC_PresentationContextID context =
            scu.findAnyPresentationContextID(UID_MOVEStudyRootQueryRetrieveInformationModel, UID_LittleEndianExplicitTransferSyntax);
        if (context == 0) {
            result.status = {Outcome::Refused, QStringLiteral("the node offers no C-MOVE")};
        } else {
            DcmDataset keys = retrieveKeys(request);
            // The destination is the viewer's own AE title; objects arrive only if the node maps
            // that title to this host at receivePort.
            result.status = statusOf(scu.sendMOVERequest(context, connection.local.aeTitle.toUtf8().constData(), &keys, nullptr));
            // A cancel overrides the request's own status.
            if (scu.cancelled)
                result.status = {Outcome::Cancelled, {}};
            else if (result.status.ok())
                result.status = scu.answers.outcome();
        }
        // Closed only when open succeeded; a refusal or failure closes with false.
        scu.close(result.status.ok());
    }
    // The node's storing association ends before its final answer; the
    // receiver finishes it and stops at its next idle second.
    receiver.stop = true;
    // Joined before counting, so every object the receiver finished is included.
    listening.join();
    result.received = receiver.stored.load();
    // Zero when no final answer arrived.
    result.failed = scu.answers.failed;
    return result;
}

}  // namespace

RetrieveResult retrieve(const Connection &connection, const RetrieveRequest &request, const QString &scratchFolder,
                        const RetrieveProgress &progress, const CancelPoll &cancel)
{
    // Any method other than Get uses C-MOVE.
    if (request.method == Method::Get)
        return getInto(connection, request, scratchFolder, progress, cancel);
    return moveInto(connection, request, scratchFolder, progress, cancel);
}

}  // namespace imagora::pacs
