/*
 * Sends a list of files to a node by C-STORE over one association. Non-DICOM items are first
 * written as Secondary Capture files into a temporary folder. Each file's SOP class and transfer
 * syntax is then read from its header, and one presentation context is offered per distinct pair.
 * Items are sent in order and reported through the callback by index. Items that could not be
 * prepared carry their own reason, and a lost association reports every remaining item as not
 * sent.
 */
#include "pacs/store.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmnet/dimse.h>

#include <QDir>
#include <QTemporaryDir>

#include <set>
#include <utility>

namespace imagora::pacs {

namespace {

// One file ready to be offered: what it is and how it is encoded.
struct Prepared {
    QString file;
    std::string sopClass;
    std::string syntax;
    QString error;
};

Prepared describeFile(const QString &path)
{
    Prepared prepared{path, {}, {}, {}};
    DcmFileFormat file;
    // The header is enough: long values (the pixels) stay on disk.
    const OFCondition condition = file.loadFile(path.toLocal8Bit().constData(), EXS_Unknown, EGL_noChange, 1024);
    if (condition.bad()) {
        prepared.error = QString::fromUtf8(condition.text());
        return prepared;
    }
    OFString sopClass;
    file.getDataset()->findAndGetOFString(DCM_SOPClassUID, sopClass);
    if (sopClass.empty()) {
        prepared.error = QStringLiteral("no SOP class");
        return prepared;
    }
    prepared.sopClass = sopClass.c_str();
    // The syntax the file is stored in; it is offered as it is, so the file goes out unconverted.
    prepared.syntax = DcmXfer(file.getDataset()->getOriginalXfer()).getXferID();
    return prepared;
}

bool uncompressed(const std::string &syntax)
{
    return syntax == UID_LittleEndianExplicitTransferSyntax || syntax == UID_LittleEndianImplicitTransferSyntax
           || syntax == UID_BigEndianExplicitTransferSyntax;
}

}  // namespace

Status sendItems(const Connection &connection, const std::vector<SendItem> &items, const Patient &patient,
                 const RecordUids &uids, const ItemSent &sent, const CancelPoll &cancel)
{
    // The folder and the Secondary Capture files in it are removed when the function returns.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return {Outcome::LocalFailed, scratch.errorString()};

    std::vector<Prepared> prepared;
    // Only converted pictures are numbered: items [DICOM, JPEG, JPEG] get instances 1 and 2, in
    // files sc1.dcm and sc2.dcm named by item index.
    int instance = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const SendItem &item = items[i];
        if (item.dicom) {
            prepared.push_back(describeFile(item.path));
            continue;
        }
        const QString out = QDir(scratch.path()).filePath(QStringLiteral("sc%1.dcm").arg(i));
        const QString error = writeSecondaryCapture(item.path, out, patient, uids, ++instance, item.taken);
        prepared.push_back(error.isEmpty() ? describeFile(out) : Prepared{item.path, {}, {}, error});
    }

    Scu scu;
    std::set<std::pair<std::string, std::string>> offered;
    for (const Prepared &p : prepared) {
        // One context per distinct class and syntax; items that failed to prepare are not offered.
        if (!p.error.isEmpty() || !offered.insert({p.sopClass, p.syntax}).second)
            continue;
        OFList<OFString> syntaxes;
        syntaxes.push_back(p.syntax.c_str());
        // An uncompressed object may go in either little-endian form.
        if (uncompressed(p.syntax)) {
            if (p.syntax != UID_LittleEndianExplicitTransferSyntax)
                syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
            if (p.syntax != UID_LittleEndianImplicitTransferSyntax)
                syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
        }
        scu.addPresentationContext(p.sopClass.c_str(), syntaxes);
    }

    bool opened = false;
    Status status;
    // With nothing to offer, no association is opened; each item is reported with its own error
    // and the result is Done.
    if (!offered.empty()) {
        status = scu.open(connection);
        if (!status.ok())
            return status;
        opened = true;
    }
    for (size_t i = 0; i < prepared.size(); ++i) {
        const Prepared &p = prepared[i];
        ItemAnswer answer;
        if (!p.error.isEmpty()) {
            answer.reason = p.error;
            if (sent)
                sent(static_cast<int>(i), answer);
            continue;
        }
        // Checked only before an item that would be sent, so earlier preparation errors are still
        // reported.
        if (cancel && cancel()) {
            scu.close(false);
            return {Outcome::Cancelled, {}};
        }
        T_ASC_PresentationContextID context = scu.findPresentationContextID(p.sopClass.c_str(), p.syntax.c_str());
        // An uncompressed item may use a context the node accepted under the other little-endian
        // form.
        if (context == 0 && uncompressed(p.syntax))
            context = scu.findAnyPresentationContextID(p.sopClass.c_str(), p.syntax.c_str());
        if (context == 0) {
            // The UID itself stands in when it has no known name.
            answer.reason = QStringLiteral("the node takes no objects of this kind (%1)")
                                .arg(QString::fromLatin1(dcmFindNameOfUID(p.sopClass.c_str(), p.sopClass.c_str())));
        } else {
            Uint16 code = 0;
            const OFCondition condition =
                scu.sendSTORERequest(context, OFFilename(p.file.toLocal8Bit().constData()), nullptr, code);
            if (condition.bad()) {
                // The association is gone: this item and the rest are not sent.
                status = statusOf(condition);
                answer.reason = describe(status);
                if (sent)
                    sent(static_cast<int>(i), answer);
                for (size_t rest = i + 1; rest < prepared.size(); ++rest)
                    if (sent)
                        sent(static_cast<int>(rest), ItemAnswer{false, -1, answer.reason});
                scu.close(false);
                return status;
            }
            answer.status = code;
            // Warnings (0xBxxx) count as stored but still carry a reason.
            answer.stored = code == STATUS_Success || (code & 0xF000) == 0xB000;
            if (code != STATUS_Success)
                answer.reason = QStringLiteral("%1 (0x%2)")
                                    .arg(QString::fromLatin1(DU_cstoreStatusString(code)))
                                    .arg(code, 4, 16, QLatin1Char('0'));
        }
        if (sent)
            sent(static_cast<int>(i), answer);
    }
    if (opened)
        scu.close(true);
    return {};
}

}  // namespace imagora::pacs
