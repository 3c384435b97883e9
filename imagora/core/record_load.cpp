// The loads of the main window: the current record from the record
// database, a record file, and a folder of item files.
#include "ctrl_form.h"

#include "ansi.h"
#include "header_items.h"
#include "items.h"
#include "work_folder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>

#include <limits>

namespace imagora {

using namespace header;

// Loads the open record: the fixed-size block header is extracted first to learn the block's
// version and total size, and only then the whole block. An empty record that could be read falls
// back to the configured data folder instead of selecting an examination.
void CtrlForm::loadFromDatabase()
{
    // The current time stays the record time unless the header's date and time fields below form a
    // valid QDateTime.
    recordTime_ = QDateTime::currentDateTime();
    readPatient();
    clearWorkItems();
    std::vector<uint8_t> head(kBlockHeaderSize);
    const int32_t got = api_.C06_ExtractFromDatabaseToBuffer(0, head.data(), kBlockHeaderSize, 0);
    // A short extraction is not parsed at all; a default BlockHead is used instead.
    const BlockHead fields = got == kBlockHeaderSize ? readHead(head) : BlockHead{};
    const int year = api_.C03_IGetHlav(kYear);
    // The year is an integer item at kYear; month, day, hour, minute and second are byte items at
    // kYear + 2 to kYear + 6, the places writeHeaderItems fills. A month of 0, for example, makes
    // the result invalid, so the current time is kept.
    const QDateTime stored(QDate(year, api_.C03_CGetHlav(kYear + 2), api_.C03_CGetHlav(kYear + 3)),
                           QTime(api_.C03_CGetHlav(kYear + 4), api_.C03_CGetHlav(kYear + 5), api_.C03_CGetHlav(kYear + 6)));
    if (stored.isValid())
        recordTime_ = stored;
    log("QDB: date time = " + recordTime_.toString("dd.MM.yyyy hh:mm:ss"));
    if (fields.signature) {
        log("QDB: load data version = " + QString::fromStdString(fields.versionText));
        ReadResult read;
        read.status = ReadResult::UnknownVersion;
        // A version of 0 keeps UnknownVersion, which takeRecord reports as unreadable.
        if (fields.version != 0) {
            std::vector<uint8_t> block;
            // A total below the block header's size, or one too large to allocate, leaves the
            // block empty: nothing more is extracted and readRecordData gets an empty span.
            if (fields.total >= kBlockHeaderSize) {
                try {
                    block.resize(size_t(fields.total));
                } catch (const std::bad_alloc &) {
                    block.clear();
                }
            }
            const int32_t size = block.empty() ? 0 : api_.C06_ExtractFromDatabaseToBuffer(0, block.data(), fields.total, 0);
            read = readRecordData(std::span<const uint8_t>(block.data(), size_t(size)), BlockForm::Database);
            // A block that parses but is shorter than the header's total still counts as damaged.
            if (read.status == ReadResult::Ok && size != fields.total)
                read.status = ReadResult::Damaged;
        }
        // With fromDatabase set, a failed read marks the record unreadable, which later stops
        // saveToDatabase from writing over it.
        takeRecord(read, true);
    }
    log("QDB: RecordCnt = " + QString::number(items_.size()));
    // The folder is read only for a record with no items whose stored data was readable. The
    // record is marked changed only when that folder gave items.
    if (items_.empty() && !unreadable_ && !startup_.settings.dataPath.isEmpty()) {
        loadFolder(startup_.settings.dataPath, {}, true);
        saveChanges_ = !items_.empty();
        if (saveChanges_)
            log("NacistZDatabaze,RecordCnt=0,NacistZeZdrojovehoAdresare: F2SaveChanges = TRUE");
        return;
    }
    // The header's name; a record saved without one keeps its name in the data.
    const QString exam = fromAnsi(api_.C03_StrGetHlav(kExam));
    selectExamination(exam.isEmpty() ? storedTitle_ : exam);
}

// Turns a read result into items. NoRecord succeeds without changes. Any other failure shows the
// message and returns false. On success each stored item is written to the work folder and
// appended to items_, so callers clear the work items first.
bool CtrlForm::takeRecord(ReadResult &read, bool fromDatabase)
{
    if (read.status == ReadResult::NoRecord)
        return true;
    if (read.status != ReadResult::Ok) {
        // Only a database read sets unreadable_; a failed file load leaves a database save
        // possible.
        unreadable_ = fromDatabase;
        showMessage(47, "The stored data of the record cannot be read.");
        // When the reader gave no problem text, the version text is logged instead.
        log("QDB: " + QString::fromStdString(read.problem.empty() ? "version " + read.versionText : read.problem));
        updateButtons();
        return false;
    }
    for (const std::string &line : read.skipped)
        log(QString::fromStdString(line));
    for (StoredItem &stored : read.record.items) {
        Item item;
        item.name = fromAnsi(stored.name.c_str());
        item.type = stored.type;
        item.created = stored.created;
        item.written = stored.written;
        item.marks = stored.marks;
        item.curves = stored.curves;
        const QString path = startup_.workFolder + "/" + item.name;
        // Each item becomes a file of the work folder under its name. Its modification time is set
        // from the stored written day count, so a later loadFolder reads back the same written
        // value.
        if (writeWholeFile(path, reinterpret_cast<const char *>(stored.data.data()), qint64(stored.data.size()))) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(fromDayCount(stored.written), QFileDevice::FileModificationTime);
        } else {
            log("cannot write " + path + "; the item keeps its stored bytes");
        }
        // The stored bytes stay with the item even when the file was written, so buildBlock can
        // still save them if the work file cannot be read.
        item.loaded = std::move(stored.data);
        items_.push_back(std::move(item));
    }
    if (read.record.report) {
        setReportRtf(QByteArray(reinterpret_cast<const char *>(read.record.report->data()),
                                qsizetype(read.record.report->size())));
        reportCreated_ = read.record.reportCreated;
        reportWritten_ = read.record.reportWritten;
    }
    // The stored index is clamped to the items: 7 with 3 items gives 2; no items gives -1.
    current_ = items_.empty() ? -1 : std::clamp(read.record.current, 0, int(items_.size()) - 1);
    storedTitle_ = fromAnsi(read.record.title.c_str());
    fromAcquisition_ = false;
    updateButtons();
    showCurrent();
    return true;
}

// Rebuilds items_ from the work folder after copying in new files of `folder`. Marks, curves and
// loaded bytes of items that keep their name are carried over. The current item is kept by name
// unless `select` names another.
void CtrlForm::loadFolder(const QString &folder, const QString &select, bool fromAcquisition)
{
    if (!startup_.connected)
        setCaption(" [ " + folder + " ] ");
    // The old list is moved aside first, so its names and marks are still there while the new list
    // is built.
    std::vector<Item> previous = std::move(items_);
    items_.clear();
    const QString currentName = current_ >= 0 && current_ < int(previous.size()) ? previous[size_t(current_)].name : QString();
    // New files of the folder are copied into the work folder, whose files
    // are the items: pasted ones stay listed when the folder is read again.
    // A file of the watched folder that is still being written stays out
    // (its copy would stay half); a later tick takes it when it is done.
    const bool watched = watch_.watches(folder);
    for (const QString &name : scanFolder(folder)) {
        if (watched && !watch_.complete(name))
            continue;
        const QString source = folder + "/" + name;
        const QString target = startup_.workFolder + "/" + name;
        // An existing work file is never overwritten, so an edited copy survives a rescan. A new
        // copy takes its source's modification time.
        if (!QFileInfo::exists(target) && QFile::copy(source, target)) {
            QFile copy(target);
            if (copy.open(QIODevice::ReadWrite))
                copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        }
    }
    QDateTime earliest;
    for (const QString &name : scanFolder(startup_.workFolder)) {
        const QString target = startup_.workFolder + "/" + name;
        const QFileInfo info(target);
        Item item;
        item.name = name;
        item.type = itemType(name.toLocal8Bit().toStdString());
        // The birth time is used where the file system gives one; otherwise the modification time
        // stands in for it.
        item.created = toDayCount(info.birthTime().isValid() ? info.birthTime() : info.lastModified());
        item.written = toDayCount(info.lastModified());
        // Marks stay with their picture across reloads.
        for (const Item &old : previous)
            if (old.name == name) {
                item.marks = old.marks;
                item.curves = old.curves;
                item.loaded = old.loaded;
            }
        // The earliest modification time of the work files becomes the record time, but only when
        // not connected.
        if (!earliest.isValid() || info.lastModified() < earliest)
            earliest = info.lastModified();
        items_.push_back(std::move(item));
    }
    if (!startup_.connected && earliest.isValid())
        recordTime_ = earliest;
    fromAcquisition_ = fromAcquisition;
    const QStringList names = itemNames();
    // indexOf gives -1 for a name no longer present; the first item is then taken, or -1 stays for
    // an empty list.
    current_ = names.indexOf(select.isEmpty() ? currentName : select);
    if (current_ < 0 && !items_.empty())
        current_ = 0;
    updateButtons();
    showCurrent();
}

// Reloads the data folder when the watched files include names not yet among the items. Files that
// are still incomplete defer the whole reload to a later tick.
void CtrlForm::onWatchTick(const QStringList &files)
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
    // One incomplete file is enough to wait: the caption gets a "?" and nothing is loaded yet.
    for (const QString &name : fresh)
        if (!watch_.complete(name)) {
            setCaption(" [ " + startup_.settings.dataPath + " ] ?");
            return;
        }
    loadFolder(startup_.settings.dataPath, {}, true);
    // Unlike the fallback in loadFromDatabase, a reload on a tick always marks the record changed.
    saveChanges_ = true;
    log("Timer1(FileListBox1.Count <> FileList.Count): F2SaveChanges = TRUE");
}

// A record file holds the header's bytes (headerSize long) followed by the record block. Files
// over the int32 range are refused before reading.
bool CtrlForm::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<int32_t>::max()) {
        showMessage(47, "The stored data of the record cannot be read.");
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The header is opened only when its status is 0, and closed again only if this call opened
    // it.
    const bool opened = api_.C03_GetHlavickaStatus() == 0 && api_.C03_HlavickaOpen(kAppId, 1, 1) >= 1;
    const int32_t headerSize = api_.C03_GetHlavickaLen(0);
    // The whole file is checked before the open record is touched.
    ReadResult read;
    // A file shorter than the header plus a block header is not parsed, and read keeps its default
    // state.
    if (headerSize > 0 && bytes.size() >= headerSize + kBlockHeaderSize)
        read = readRecordData(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()) + headerSize,
                                                       size_t(bytes.size() - headerSize)),
                              BlockForm::File);
    log("File load data version = " + QString::fromStdString(read.versionText));
    if (read.status != ReadResult::Ok) {
        if (opened)
            api_.C03_HlavickaClose();
        // Left as NoRecord, takeRecord would return quietly; as Damaged, the unreadable message is
        // shown.
        if (read.status == ReadResult::NoRecord)
            read.status = ReadResult::Damaged;
        takeRecord(read, false);
        return false;
    }
    // Only after the whole file was checked are the work items cleared and the header replaced
    // from the file's first bytes.
    clearWorkItems();
    api_.C03_HlavCopyFromPole(bytes.constData());
    readPatient();
    const int year = api_.C03_IGetHlav(kYear);
    recordTime_ = QDateTime(QDate(year, api_.C03_CGetHlav(kYear + 2), api_.C03_CGetHlav(kYear + 3)),
                            QTime(api_.C03_CGetHlav(kYear + 4), api_.C03_CGetHlav(kYear + 5), api_.C03_CGetHlav(kYear + 6)));
    const QString exam = fromAnsi(api_.C03_StrGetHlav(kExam));
    if (opened)
        api_.C03_HlavickaClose();
    if (!exam.isEmpty())
        selectExamination(exam);
    takeRecord(read, false);
    // The report as loaded is kept, as both saves keep it after writing.
    reportAsLoaded_ = reportRtf();
    return true;
}

}  // namespace imagora
