// The loads of the open record: the current record from the record
// database, a record file, and a folder of item files.
#include "record/open_record.h"

#include "record/folder_watch.h"
#include "record/header_items.h"
#include "record/item_files.h"
#include "record/work_folder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <memory>

namespace imagora {

using tavro::client::fromLibrary;
using namespace header;

bool OpenRecord::readDatabase(ReadResult &read)
{
    // The time is set to now first, so a record whose header holds no valid time still gets one.
    recordTime_ = QDateTime::currentDateTime();
    readPatient();
    // The old items and their work-folder files go before anything of the new record is read.
    clear();
    std::vector<uint8_t> head(kBlockHeaderSize);
    // Only the fixed block head is fetched first, to learn the signature, version and total size;
    // a short read leaves a default BlockHead.
    const int32_t got = api_.C06_ExtractFromDatabaseToBuffer(0, head.data(), kBlockHeaderSize, 0);
    const BlockHead fields = got == kBlockHeaderSize ? readHead(head) : BlockHead{};
    const QDateTime stored = headerTime();
    if (stored.isValid())
        recordTime_ = stored;
    log("QDB: date time = " + recordTime_.toString("dd.MM.yyyy hh:mm:ss"));
    // Without the signature there is no block of the viewer, so the method returns false and
    // leaves `read` untouched.
    if (!fields.signature)
        return false;
    log("QDB: load data version = " + QString::fromStdString(fields.versionText));
    read = ReadResult{};
    // A version of 0 returns true with this UnknownVersion result and no items.
    read.status = ReadResult::UnknownVersion;
    read.versionText = fields.versionText;
    if (fields.version != 0) {
        // One buffer, not zero-filled first, that the items' data are views of.
        std::shared_ptr<uint8_t[]> block;
        // A total below the block head's size, or an allocation that fails, leaves no buffer, and
        // an empty span then goes to readRecordData.
        if (fields.total >= kBlockHeaderSize) {
            try {
                block = std::make_shared_for_overwrite<uint8_t[]>(size_t(fields.total));
            } catch (const std::bad_alloc &) {
                block.reset();
            }
        }
        // A negative return counts as zero bytes.
        const int32_t size = block ? std::max(api_.C06_ExtractFromDatabaseToBuffer(0, block.get(), fields.total, 0), 0) : 0;
        read = readRecordData(std::span<const uint8_t>(block.get(), size_t(size)), BlockForm::Database, block);
        // A block that read well but came back shorter or longer than its stated total is marked
        // Damaged.
        if (read.status == ReadResult::Ok && size != fields.total)
            read.status = ReadResult::Damaged;
    }
    return true;
}

void OpenRecord::take(ReadResult &read)
{
    // The items are appended, so they must already have been cleared, as readDatabase and readFile
    // do.
    for (const std::string &line : read.skipped)
        log(QString::fromStdString(line));
    for (StoredItem &stored : read.record.items) {
        Item item;
        item.name = fromLibrary(stored.name.c_str());
        item.kind = stored.kind;
        item.created = stored.created;
        item.written = stored.written;
        item.marks = stored.marks;
        item.curves = stored.curves;
        item.view = stored.view;
        item.measures = std::move(stored.measures);
        const QString path = workFolder_ + "/" + item.name;
        const WriteResult written =
            writeWholeFile(path, reinterpret_cast<const char *>(stored.data.data()), qint64(stored.data.size()));
        // On success the file's modification time becomes the stored written time. On failure the
        // item is still listed, and `loaded` still shares the stored bytes.
        if (written) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(fromDayCount(stored.written), QFileDevice::FileModificationTime);
        } else {
            log("cannot write " + path + ": " + written.error + "; the item keeps its stored bytes");
        }
        item.loaded = stored.data;
        items_.push_back(std::move(item));
    }
    // The stored current index is clamped into range: 5 with three items becomes 2, and no items
    // give -1.
    current_ = items_.empty() ? -1 : std::clamp(read.record.current, 0, int(items_.size()) - 1);
    storedTitle_ = fromLibrary(read.record.title.c_str());
    fromAcquisition_ = false;
}

void OpenRecord::loadFolder(const QString &folder, const QString &select, bool fromAcquisition, FolderWatch &watch)
{
    // The old items are set aside so that their marks, view, measures and loaded bytes can pass to
    // items of the same name.
    std::vector<Item> previous = std::move(items_);
    items_.clear();
    const QString currentName = current_ >= 0 && current_ < int(previous.size()) ? previous[size_t(current_)].name : QString();
    // New files of the folder are copied into the work folder, whose files
    // are the items: pasted ones stay listed when the folder is read again.
    // A file of the watched folder that is still being written stays out
    // (its copy would stay half); a later tick takes it when it is done.
    const bool watched = watch.watches(folder);
    for (const QString &name : scanFolder(folder)) {
        if (watched && !watch.complete(name))
            continue;
        const QString source = folder + "/" + name;
        const QString target = workFolder_ + "/" + name;
        // A file already in the work folder is never overwritten, so a pasted or earlier copy
        // stays as it is; a new copy keeps its source's modification time.
        if (!QFileInfo::exists(target) && QFile::copy(source, target)) {
            QFile copy(target);
            if (copy.open(QIODevice::ReadWrite))
                copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        }
    }
    QDateTime earliest;
    // The work folder is not cleared here, so files pasted earlier and copies from earlier loads
    // become items again.
    for (const QString &name : scanFolder(workFolder_)) {
        const QString target = workFolder_ + "/" + name;
        const QFileInfo info(target);
        // A file whose content changed since the scan to no item kind stays out.
        const std::optional<ItemKind> kind = itemKindOfFile(target);
        if (!kind)
            continue;
        Item item;
        item.name = name;
        item.kind = *kind;
        // The creation day count falls back to the modification time where the file system gives
        // no birth time.
        item.created = toDayCount(info.birthTime().isValid() ? info.birthTime() : info.lastModified());
        item.written = toDayCount(info.lastModified());
        // Marks stay with their picture across reloads.
        for (const Item &old : previous)
            if (old.name == name) {
                item.marks = old.marks;
                item.curves = old.curves;
                item.view = old.view;
                item.measures = old.measures;
                item.loaded = old.loaded;
            }
        if (!earliest.isValid() || info.lastModified() < earliest)
            earliest = info.lastModified();
        items_.push_back(std::move(item));
    }
    // Unless the program works on the database's current record, the record time becomes the
    // earliest modification time among the items.
    if (!connected_ && earliest.isValid())
        recordTime_ = earliest;
    fromAcquisition_ = fromAcquisition;
    const QStringList names = itemNames();
    // An explicit `select` wins over the previous current name; a name that is not found falls
    // back to the first item, or to -1 when there are none.
    current_ = int(names.indexOf(select.isEmpty() ? currentName : select));
    if (current_ < 0 && !items_.empty())
        current_ = 0;
}

OpenRecord::FileRead OpenRecord::readFile(const QString &path, ReadResult &read, QString &examination)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<int32_t>::max())
        return FileRead::Unopened;
    // The bytes are held by a shared pointer so that the items' data can stay views of them after
    // this call.
    const auto owner = std::make_shared<const QByteArray>(file.readAll());
    const QByteArray &bytes = *owner;
    // `opened` records whether this call opened the header, so that only then is it closed again,
    // on either path.
    const bool opened = api_.C03_GetHlavickaStatus() == 0 && api_.C03_HlavickaOpen(kAppId, 1, 1) >= 1;
    const int32_t headerSize = api_.C03_GetHlavickaLen(0);
    // The whole file is checked before the open record is touched.
    read = ReadResult{};
    // The block follows the header's bytes; a file too short for both keeps the empty ReadResult
    // and is refused below.
    if (headerSize > 0 && bytes.size() >= headerSize + kBlockHeaderSize)
        read = readRecordData(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()) + headerSize,
                                                       size_t(bytes.size() - headerSize)),
                              BlockForm::File, owner);
    log("File load data version = " + QString::fromStdString(read.versionText));
    if (read.status != ReadResult::Ok) {
        if (opened)
            api_.C03_HlavickaClose();
        if (read.status == ReadResult::NoRecord)
            read.status = ReadResult::Damaged;
        return FileRead::Refused;
    }
    // Only now, with the block accepted, is the open record cleared and the header copied in.
    clear();
    api_.C03_HlavCopyFromPole(bytes.constData());
    readPatient();
    recordTime_ = headerTime();
    examination = headerExamination();
    if (opened)
        api_.C03_HlavickaClose();
    return FileRead::Read;
}

}  // namespace imagora
