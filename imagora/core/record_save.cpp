// The saves of the main window: the header record's items, the record
// block, and where it goes (the record database or a record file).
#include "ctrl_form.h"

#include "ansi.h"
#include "header_items.h"
#include "items.h"
#include "work_folder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QBuffer>
#include <QSaveFile>

#include <limits>

namespace imagora {

using namespace header;

// Fills the header's items from the window's state before a save. The date and time use the same
// places the loads read: the year as an integer at kYear, the other five parts as bytes at kYear +
// 2 onward.
void CtrlForm::writeHeaderItems()
{
    api_.C03_StrPutHlav(startup_.program.kind.c_str(), kRecordType);
    api_.C03_CPutHlav(0, kCode1);
    api_.C03_CPutHlav('a', kCode2);
    api_.C03_CPutHlav('a', kLetter);
    api_.C03_CPutHlav(gender_, kGender);
    api_.C03_PutPacientJmenoRC(toAnsi(surname_).constData(), toAnsi(firstName_).constData(),
                               toAnsi(birthNumber_).constData(), 0);
    // An invalid record time is replaced by the current time.
    const QDateTime time = recordTime_.isValid() ? recordTime_ : QDateTime::currentDateTime();
    api_.C03_IPutHlav(time.date().year(), kYear);
    const int parts[] = {time.date().month(), time.date().day(), time.time().hour(), time.time().minute(),
                         time.time().second()};
    for (int i = 0; i < 5; ++i)
        api_.C03_CPutHlav(uint8_t(parts[i]), kYear + 2 + i);
    // The header keeps at most kExamInHeader characters of the examination; the block's title, set
    // in buildBlock, keeps all of it.
    api_.C03_StrPutHlav(toAnsi(examination().left(kExamInHeader)).constData(), kExam);
}

// Builds the record block. `leading` counts the bytes that come before the block: the header's
// size for a file, 0 for the database. Nothing is returned when the total would exceed the int32
// range.
std::optional<std::vector<uint8_t>> CtrlForm::buildBlock(BlockForm form, int64_t leading)
{
    StoredRecord record;
    record.title = toAnsi(examination()).toStdString();
    // With no items (current_ of -1), 0 is stored.
    record.current = std::max(current_, 0);
    const QByteArray rtf = reportRtf();
    // A report with no creation day gets today as both its created and written day.
    if (reportCreated_ == 0)
        reportCreated_ = reportWritten_ = toDayCount(QDateTime::currentDateTime());
    record.reportCreated = reportCreated_;
    record.reportWritten = reportWritten_;
    // The size first, from the files: a record too large is refused before
    // anything is read.
    int64_t total = leading + kBlockHeaderSize + kItemHeaderSize * int64_t(items_.size() + 1) + rtf.size();
    for (const Item &item : items_) {
        const QFileInfo info(startup_.workFolder + "/" + item.name);
        total += info.exists() ? info.size() : int64_t(item.loaded.size());
    }
    if (total > std::numeric_limits<int32_t>::max()) {
        log("record of " + QString::number(total) + " bytes is larger than a record may be; not saved");
        return std::nullopt;
    }
    for (const Item &item : items_) {
        StoredItem stored;
        stored.name = toAnsi(item.name).toStdString();
        stored.type = item.type;
        stored.created = item.created;
        stored.written = item.written;
        stored.marks = item.marks;
        stored.curves = item.curves;
        QFile file(startup_.workFolder + "/" + item.name);
        // An unreadable work file falls back to the bytes kept when the record was loaded.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            stored.data.assign(bytes.begin(), bytes.end());
        } else {
            log("cannot read " + file.fileName() + "; the item keeps its bytes as loaded");
            stored.data = item.loaded;
        }
        record.items.push_back(std::move(stored));
    }
    record.report.emplace(rtf.begin(), rtf.end());
    return writeRecordData(record, form, leading);
}

// Saves only while connected with the header open. A record whose stored data could not be read is
// never written over.
bool CtrlForm::saveToDatabase()
{
    if (!startup_.connected || !headerOpen_)
        return false;
    if (unreadable_) {
        showMessage(44, "The record could not be saved.");
        log("the stored record could not be read; it is not saved over");
        return false;
    }
    // The document is stored and the header items are written before the block is built and the
    // header validated.
    storeDocument();
    writeHeaderItems();
    const std::optional<std::vector<uint8_t>> block = buildBlock(BlockForm::Database, 0);
    if (!block) {
        showMessage(44, "The record could not be saved.");
        return false;
    }
    log("DB save data version: 2.0.0.0");
    QByteArray plain;
    // The editor's output for report_ is collected in memory, decoded from ANSI and cut to
    // kLongTextChars characters before it is stored as the kLongText item.
    QBuffer stream(&plain);
    stream.open(QIODevice::WriteOnly);
    api_.GetRtfFromEditor(report_, &stream, 0);
    api_.C03_StrPutHlav(toAnsi(fromAnsi(plain.constData()).left(kLongTextChars)).constData(), kLongText);
    // Validity is checked after every header item is written and before any block is saved.
    if (!api_.C03_GetHlavDataPlati()) {
        showMessage(44, "The record could not be saved.");
        log(tx(45, "The header data of the record are not valid."));
        return false;
    }
    if (!api_.C06_SaveBufferToDataBase(0, block->data(), int32_t(block->size()), 1, 'a',
                                       startup_.program.kind.c_str(), 0)) {
        showMessage(44, "The record could not be saved.");
        return false;
    }
    saveChanges_ = false;
    reportAsLoaded_ = reportRtf();
    reportModified_ = false;
    api_.RtfChanged(report_, 1);
    log("UlozitDoDatabaze: F2SaveChanges = FALSE");
    return true;
}

// Writes the header's bytes and then the block to `path`. The header is copied out and checked
// before the block is built, and closed again only if this call opened it.
bool CtrlForm::saveToFile(const QString &path)
{
    const bool opened = api_.C03_GetHlavickaStatus() == 0 && api_.C03_HlavickaOpen(kAppId, 1, 1) >= 1;
    storeDocument();
    writeHeaderItems();
    const int32_t headerSize = api_.C03_GetHlavickaLen(0);
    // A non-positive header length gives an empty buffer and makes the save fail.
    std::vector<uint8_t> header(size_t(std::max(headerSize, 0)));
    const bool valid = headerSize > 0 && api_.C03_HlavCopyToPole(header.data()) && api_.C03_GetHlavDataPlati();
    std::optional<std::vector<uint8_t>> block = valid ? buildBlock(BlockForm::File, headerSize) : std::nullopt;
    if (opened)
        api_.C03_HlavickaClose();
    log("File save data version: 2.0.0.0");
    if (!block) {
        showMessage(44, "The record could not be saved.");
        return false;
    }
    QSaveFile file(path);
    // The chain stops at the first failing step; without commit, QSaveFile leaves any existing
    // file at `path` as it was.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char *>(header.data()), qint64(header.size())) == qint64(header.size()) &&
                         file.write(reinterpret_cast<const char *>(block->data()), qint64(block->size())) == qint64(block->size()) &&
                         file.commit();
    if (!written) {
        showMessage(44, "The record could not be saved.");
        return false;
    }
    saveChanges_ = false;
    reportAsLoaded_ = reportRtf();
    return true;
}

}  // namespace imagora
