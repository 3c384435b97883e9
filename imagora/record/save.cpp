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

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::toLibrary;
using namespace header;

void OpenRecord::writeHeaderItems(const QString &examination)
{
    api_.C03_StrPutHlav(kind_.c_str(), C03_ITEM_RECORD_TYPE);
    api_.C03_CPutHlav(0, C03_ITEM_CODE_BYTE);
    api_.C03_CPutHlav('a', C03_ITEM_CODE_BYTE_2);
    api_.C03_CPutHlav('a', C03_ITEM_RECORD_LETTER);
    api_.C03_CPutHlav(gender_, C03_ITEM_GENDER);
    api_.C03_PutPacientJmenoRC(toLibrary(surname_).constData(), toLibrary(firstName_).constData(),
                               toLibrary(birthNumber_).constData(), 0);
    const QDateTime time = recordTime_.isValid() ? recordTime_ : QDateTime::currentDateTime();
    api_.C03_IPutHlav(time.date().year(), C03_ITEM_RECORD_YEAR);
    const int parts[] = {time.date().month(), time.date().day(), time.time().hour(), time.time().minute(),
                         time.time().second()};
    for (int i = 0; i < 5; ++i)
        api_.C03_CPutHlav(uint8_t(parts[i]), C03_ITEM_RECORD_YEAR + 2 + i);
    api_.C03_StrPutHlav(toLibrary(examination.left(kExamInHeader)).constData(), C03_ITEM_EXAMINATION);
}

std::optional<std::vector<uint8_t>> OpenRecord::buildBlock(BlockForm form, int64_t leading,
                                                           const QString &examination, const QByteArray &reportRtf)
{
    StoredRecord record;
    record.title = toLibrary(examination).toStdString();
    record.current = std::max(current_, 0);
    if (reportCreated_ == 0)
        reportCreated_ = reportWritten_ = toDayCount(QDateTime::currentDateTime());
    record.reportCreated = reportCreated_;
    record.reportWritten = reportWritten_;
    // The size first, from the files: a record too large is refused before
    // anything is read.
    int64_t total = leading + kBlockHeaderSize + kItemHeaderSize * int64_t(items_.size() + 1) + reportRtf.size();
    for (const Item &item : items_) {
        const QFileInfo info(workFolder_ + "/" + item.name);
        total += info.exists() ? info.size() : int64_t(item.loaded.size());
    }
    if (total > std::numeric_limits<int32_t>::max()) {
        log("record of " + QString::number(total) + " bytes is larger than a record may be; not saved");
        return std::nullopt;
    }
    for (const Item &item : items_) {
        StoredItem stored;
        stored.name = toLibrary(item.name).toStdString();
        stored.type = item.type;
        stored.created = item.created;
        stored.written = item.written;
        stored.marks = item.marks;
        stored.curves = item.curves;
        QFile file(workFolder_ + "/" + item.name);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            stored.data.assign(bytes.begin(), bytes.end());
        } else {
            log("cannot read " + file.fileName() + "; the item keeps its bytes as loaded");
            stored.data = item.loaded;
        }
        record.items.push_back(std::move(stored));
    }
    record.report.emplace(reportRtf.begin(), reportRtf.end());
    return writeRecordData(record, form, leading);
}

OpenRecord::Saved OpenRecord::saveToDatabase(const QString &examination, const QByteArray &reportRtf,
                                             const QByteArray &reportText)
{
    writeHeaderItems(examination);
    const std::optional<std::vector<uint8_t>> block = buildBlock(BlockForm::Database, 0, examination, reportRtf);
    if (!block)
        return Saved::NoBlock;
    log("DB save data version: 2.0.0.0");
    api_.C03_StrPutHlav(toLibrary(fromLibrary(reportText.constData()).left(kLongTextChars)).constData(), C03_ITEM_LONG_TEXT);
    if (!api_.C03_GetHlavDataPlati())
        return Saved::HeaderInvalid;
    if (!api_.C06_SaveBufferToDataBase(0, block->data(), int32_t(block->size()), 1, 'a', kind_.c_str(), 0))
        return Saved::Refused;
    changed_ = false;
    return Saved::Done;
}

bool OpenRecord::saveToFile(const QString &path, const QString &examination, const QByteArray &reportRtf)
{
    const bool opened = api_.C03_GetHlavickaStatus() == 0 && api_.C03_HlavickaOpen(kAppId, 1, 1) >= 1;
    writeHeaderItems(examination);
    const int32_t headerSize = api_.C03_GetHlavickaLen(0);
    std::vector<uint8_t> header(size_t(std::max(headerSize, 0)));
    const bool valid = headerSize > 0 && api_.C03_HlavCopyToPole(header.data()) && api_.C03_GetHlavDataPlati();
    std::optional<std::vector<uint8_t>> block =
        valid ? buildBlock(BlockForm::File, headerSize, examination, reportRtf) : std::nullopt;
    if (opened)
        api_.C03_HlavickaClose();
    log("File save data version: 2.0.0.0");
    if (!block)
        return false;
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char *>(header.data()), qint64(header.size())) == qint64(header.size()) &&
                         file.write(reinterpret_cast<const char *>(block->data()), qint64(block->size())) == qint64(block->size()) &&
                         file.commit();
    if (written)
        changed_ = false;
    return written;
}

}  // namespace imagora
