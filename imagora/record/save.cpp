// The saves of the open record: the header record's items, the record
// block, and where it goes (the record database or a record file).
#include "record/open_record.h"

#include "record/header_items.h"
#include "record/item_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <memory>
#include <span>

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::toLibrary;
using namespace header;

// Builds and writes the open record in two forms. writeHeaderItems puts the record's kind,
// patient, time and examination into the library's header record through api_. recordToSave then
// reads each item's file from workFolder_ into one shared buffer, and it refuses any record whose
// computed size passes the int32 limit. recordPieces turns the resulting StoredRecord into the
// pieces of a block. saveToDatabase hands those pieces to the database call, while saveToFile
// writes a copy of the header followed by the pieces through a QSaveFile. Both clear changed_ only
// when every step succeeded, so a failed save leaves the record marked as changed.
void OpenRecord::writeHeaderItems(const QString &examination)
{
    api_.C03_StrPutHlav(kind_.c_str(), C03_ITEM_RECORD_TYPE);
    api_.C03_CPutHlav(0, C03_ITEM_CODE_BYTE);
    api_.C03_CPutHlav('a', C03_ITEM_CODE_BYTE_2);
    api_.C03_CPutHlav('a', C03_ITEM_RECORD_LETTER);
    api_.C03_CPutHlav(gender_, C03_ITEM_GENDER);
    api_.C03_PutPacientJmenoRC(toLibrary(surname_).constData(), toLibrary(firstName_).constData(),
                               toLibrary(birthNumber_).constData(), 0);
    // An unset or invalid recordTime_ stamps the header with the moment of saving, so each save of
    // such a record can carry a different time.
    const QDateTime time = recordTime_.isValid() ? recordTime_ : QDateTime::currentDateTime();
    api_.C03_IPutHlav(time.date().year(), C03_ITEM_RECORD_YEAR);
    // Month, day, hour, minute and second go in as single bytes at the items two to six past
    // C03_ITEM_RECORD_YEAR. For 3 March at 14:05:09 that is 3, 3, 14, 5 and 9 at +2 to +6.
    const int parts[] = {time.date().month(), time.date().day(), time.time().hour(), time.time().minute(),
                         time.time().second()};
    for (int i = 0; i < 5; ++i)
        api_.C03_CPutHlav(uint8_t(parts[i]), C03_ITEM_RECORD_YEAR + 2 + i);
    // Only the first kExamInHeader characters go into the header; recordToSave still uses the
    // whole text as the record title.
    api_.C03_StrPutHlav(toLibrary(examination.left(kExamInHeader)).constData(), C03_ITEM_EXAMINATION);
}

namespace {

// Reads `size` bytes of `file` to `to`; false when it has fewer or cannot
// be read.
bool readExactly(QFile &file, uint8_t *to, int64_t size)
{
    int64_t got = 0;
    // The loop is needed because read may return fewer bytes than asked. A zero or negative count
    // means end of file or an error.
    while (got < size) {
        const qint64 n = file.read(reinterpret_cast<char *>(to + got), size - got);
        if (n <= 0)
            return false;
        got += n;
    }
    // A file that grew past `size` is not at its end after `size` bytes. It therefore also gives
    // false, and the caller rereads it whole.
    return file.atEnd();
}

}  // namespace

// `leading` counts the bytes written before the block: the header length for a file, 0 for the
// database. This makes the size limit cover everything that gets written.
std::optional<StoredRecord> OpenRecord::recordToSave(int64_t leading, const QString &examination,
                                                     const QByteArray &reportRtf)
{
    StoredRecord record;
    record.title = toLibrary(examination).toStdString();
    // A negative current_ is stored as 0.
    record.current = std::max(current_, 0);
    // A reportCreated_ of 0 means there is no report date yet. Both dates become today and stay in
    // the members, so later saves keep this creation day.
    if (reportCreated_ == 0)
        reportCreated_ = reportWritten_ = toDayCount(QDateTime::currentDateTime());
    record.reportCreated = reportCreated_;
    record.reportWritten = reportWritten_;
    // The size first, from the files: a record too large is refused before
    // anything is read.
    std::vector<int64_t> sizes;
    int64_t fileBytes = 0;
    for (const Item &item : items_) {
        const QFileInfo info(workFolder_ + "/" + item.name);
        // A missing file gets size -1, and its loaded bytes are counted in its place below.
        // fileBytes counts only the files found, because only those fill the buffer.
        sizes.push_back(info.exists() ? info.size() : -1);
        fileBytes += std::max<int64_t>(sizes.back(), 0);
    }
    // One item header per item plus one more. Example: two items, a 1000-byte file and a missing
    // one with 500 bytes loaded, leading 0: total = kBlockHeaderSize + 3 × kItemHeaderSize +
    // report bytes + 1500.
    int64_t total = leading + kBlockHeaderSize + kItemHeaderSize * int64_t(items_.size() + 1) + reportRtf.size();
    for (size_t i = 0; i < items_.size(); ++i)
        total += sizes[i] >= 0 ? sizes[i] : int64_t(items_[i].loaded.size());
    // The limit is checked before the buffer is allocated or any file is read.
    if (total > std::numeric_limits<int32_t>::max()) {
        log("record of " + QString::number(total) + " bytes is larger than a record may be; not saved");
        return std::nullopt;
    }
    // The files go into one buffer, never zero-filled first, that the stored
    // items are views of: the block is written from pieces, never joined.
    const std::shared_ptr<uint8_t[]> buffer = std::make_shared_for_overwrite<uint8_t[]>(size_t(fileBytes));
    size_t at = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item &item = items_[i];
        StoredItem stored;
        stored.name = toLibrary(item.name).toStdString();
        stored.kind = item.kind;
        stored.created = item.created;
        stored.written = item.written;
        stored.marks = item.marks;
        stored.curves = item.curves;
        stored.view = item.view;
        stored.measures = item.measures;
        QFile file(workFolder_ + "/" + item.name);
        // A missing file is never opened, because its negative size short-circuits the open.
        const bool opened = sizes[i] >= 0 && file.open(QIODevice::ReadOnly);
        if (opened && readExactly(file, buffer.get() + at, sizes[i])) {
            // `at` advances only after a full read. Bytes left by a failed read are overwritten by
            // the next file.
            stored.data = ItemBytes(buffer, std::span<const uint8_t>(buffer.get() + at, size_t(sizes[i])));
            at += size_t(sizes[i]);
        } else if (opened && file.seek(0)) {
            // Changed since its size was taken: read as it is now.
            const QByteArray bytes = file.readAll();
            // These bytes go into the item's own storage, not the shared buffer, which was sized
            // by the earlier length.
            stored.data.assign(bytes.begin(), bytes.end());
        } else {
            // A missing file and an unreadable one are logged with different reasons. Either way
            // the item is saved with the bytes it had when loaded.
            const QString why = sizes[i] < 0 ? QStringLiteral("missing") : file.errorString();
            log("cannot read " + file.fileName() + ": " + why + "; the item keeps its bytes as loaded");
            stored.data = item.loaded;
        }
        record.items.push_back(std::move(stored));
    }
    record.report.emplace(reportRtf.begin(), reportRtf.end());
    return record;
}

OpenRecord::Saved OpenRecord::saveToDatabase(const QString &examination, const QByteArray &reportRtf,
                                             const QByteArray &reportText)
{
    // The header items are put before the record is built, so a NoBlock result comes after they
    // were already written to api_.
    writeHeaderItems(examination);
    const std::optional<StoredRecord> record = recordToSave(0, examination, reportRtf);
    // recordPieces is called only when recordToSave produced a record.
    const std::optional<RecordPieces> block = record ? recordPieces(*record, BlockForm::Database) : std::nullopt;
    if (!block)
        return Saved::NoBlock;
    log("DB save data version: 2.0.0.0");
    // The report text is read from the library's encoding, cut to kLongTextChars characters, and
    // converted back for the header.
    api_.C03_StrPutHlav(toLibrary(fromLibrary(reportText.constData()).left(kLongTextChars)).constData(), C03_ITEM_LONG_TEXT);
    // The validity check comes after every header item, the long text included, has been put.
    if (!api_.C03_GetHlavDataPlati())
        return Saved::HeaderInvalid;
    std::vector<TavroDataPiece> pieces;
    for (std::span<const uint8_t> piece : block->pieces)
        pieces.push_back({piece.data(), int32_t(piece.size())});
    if (!api_.C06_SavePiecesToDataBase(0, pieces.data(), int32_t(pieces.size()), 1, 'a', kind_.c_str(), 0))
        return Saved::Refused;
    changed_ = false;
    return Saved::Done;
}

WriteResult OpenRecord::saveToFile(const QString &path, const QString &examination, const QByteArray &reportRtf)
{
    // The header is opened here only when its status is 0 and the open returns at least 1.
    // `opened` records whether this call must close it again.
    const bool opened = api_.C03_GetHlavickaStatus() == 0 && api_.C03_HlavickaOpen(kAppId, 1, 1) >= 1;
    writeHeaderItems(examination);
    const int32_t headerSize = api_.C03_GetHlavickaLen(0);
    // A negative length gives an empty vector, and `valid` is then false.
    std::vector<uint8_t> header(size_t(std::max(headerSize, 0)));
    // Short-circuiting means the copy and the validity check run only for a positive length.
    const bool valid = headerSize > 0 && api_.C03_HlavCopyToPole(header.data()) && api_.C03_GetHlavDataPlati();
    const std::optional<StoredRecord> record =
        valid ? recordToSave(headerSize, examination, reportRtf) : std::nullopt;
    // The header is closed before any of the early returns below, whatever the result.
    if (opened)
        api_.C03_HlavickaClose();
    log("File save data version: 2.0.0.0");
    const std::optional<RecordPieces> block =
        record ? recordPieces(*record, BlockForm::File, headerSize) : std::nullopt;
    // The invalid header is reported first because the record is empty in both failure cases.
    if (!valid)
        return {false, QStringLiteral("the header record is not valid")};
    if (!block)
        return {false, QStringLiteral("the record is larger than a record may be")};
    // QSaveFile replaces `path` only on commit. Returning without commit leaves any file already
    // at `path` as it was.
    QSaveFile file(path);
    auto put = [&file](std::span<const uint8_t> bytes) {
        return file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
    };
    // After the first failed write, `&&` skips the remaining pieces and the commit.
    bool written = file.open(QIODevice::WriteOnly) && put(header);
    for (std::span<const uint8_t> piece : block->pieces)
        written = written && put(piece);
    written = written && file.commit();
    if (!written)
        return {false, file.errorString()};
    changed_ = false;
    return {true, {}};
}

}  // namespace imagora
