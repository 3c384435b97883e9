/*
 * Holds the open record's item list and current index, and reads the patient and the record time
 * from the header through the API. It also manages the items' files in the work folder. Each
 * item's path is the work folder plus its name, so clear, copyItem and freePasteName all act on
 * those files. clear calls itemsGoing before anything is removed.
 */
#include "record/open_record.h"

#include "record/header_items.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::toLibrary;
using namespace header;

namespace {

// Patient names go into the log scrambled with this base and period.
constexpr int32_t kScrambleBase = 0x5A, kScramblePeriod = 7;

}  // namespace

OpenRecord::OpenRecord(const Api &api, const QString &workFolder, std::string kind, bool connected)
    : api_(api), workFolder_(workFolder), kind_(std::move(kind)), connected_(connected)
{
}

QStringList OpenRecord::itemNames() const
{
    QStringList names;
    for (const Item &item : items_)
        names << item.name;
    return names;
}

Item *OpenRecord::currentItem()
{
    // Any index outside the list, including -1, gives null.
    return current_ >= 0 && current_ < int(items_.size()) ? &items_[size_t(current_)] : nullptr;
}

const Item *OpenRecord::currentItem() const
{
    return const_cast<OpenRecord *>(this)->currentItem();
}

QString OpenRecord::itemPath(int index) const
{
    // There is no range check: `index` must be a valid item index.
    return workFolder_ + "/" + items_[size_t(index)].name;
}

void OpenRecord::log(const QString &text) const
{
    api_.C16_ErrWatch(100, toLibrary(text).constData(), 2, 0, 1, 0);
}

void OpenRecord::readPatient()
{
    surname_ = fromLibrary(api_.C03_StrGetHlav(C03_ITEM_SURNAME)).left(30);
    firstName_ = fromLibrary(api_.C03_StrGetHlav(C03_ITEM_FIRST_NAME)).left(20);
    birthNumber_ = fromLibrary(api_.C03_StrGetHlav(C03_ITEM_BIRTH_NUMBER)).left(20);
    gender_ = api_.C03_CGetHlav(C03_ITEM_GENDER);
    // The surname is padded to 31 characters before the line is scrambled; only its hex form
    // reaches the log.
    QByteArray line = toLibrary(surname_.leftJustified(31) + " " + firstName_ + " " + birthNumber_);
    QBuffer scrambled(&line);
    scrambled.open(QIODevice::ReadWrite);
    api_.PchToEnDe(&scrambled, kScrambleBase, kScramblePeriod);
    log("QDB: Patient = " + QString::fromLatin1(line.toHex()));
}

QString OpenRecord::patientText() const
{
    const QString name = surname_ + " " + firstName_;
    // When both names are empty only the joining space is left, and that is reported as no
    // patient.
    return name == " " ? QString() : name;
}

QString OpenRecord::headerExamination() const
{
    return fromLibrary(api_.C03_StrGetHlav(C03_ITEM_EXAMINATION));
}

QDateTime OpenRecord::headerTime() const
{
    const int year = api_.C03_IGetHlav(C03_ITEM_RECORD_YEAR);
    // The month, day, hour, minute and second are single bytes at offsets 2 to 6 from the year
    // item; a header with an impossible date gives an invalid QDateTime.
    return QDateTime(QDate(year, api_.C03_CGetHlav(C03_ITEM_RECORD_YEAR + 2), api_.C03_CGetHlav(C03_ITEM_RECORD_YEAR + 3)),
                     QTime(api_.C03_CGetHlav(C03_ITEM_RECORD_YEAR + 4), api_.C03_CGetHlav(C03_ITEM_RECORD_YEAR + 5), api_.C03_CGetHlav(C03_ITEM_RECORD_YEAR + 6)));
}

QString OpenRecord::freePasteName(const QString &extension) const
{
    const QString stem = QDate::currentDate().toString("yyyyMMdd");
    // The counter goes up from 1 until a name is free: stem(1).png, then stem(2).png.
    for (int n = 1;; ++n) {
        const QString name = stem + "(" + QString::number(n) + ")." + extension;
        if (!QFileInfo::exists(workFolder_ + "/" + name))
            return name;
    }
}

bool OpenRecord::copyItem(int index, const QString &file) const
{
    if (index < 0 || index >= int(items_.size()))
        return false;
    const QString source = itemPath(index);
    // The chosen name's extension gives way to the item's: "out/scan.png" for an item "a.jpg"
    // becomes "out/scan.jpg".
    const QString target = QFileInfo(file).path() + "/" + QFileInfo(file).completeBaseName() + "." +
                           QFileInfo(source).suffix();
    // QFile::copy does not overwrite, so an existing target is removed first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

void OpenRecord::deleteFrom(const QString &folder) const
{
    for (const Item &item : items_) {
        QFile acquired(folder + "/" + item.name);
        if (acquired.exists() && !acquired.remove())
            log("cannot delete " + acquired.fileName() + ": " + acquired.errorString());
    }
}

void OpenRecord::clear()
{
    if (itemsGoing)
        itemsGoing();
    for (const Item &item : items_)
        QFile::remove(workFolder_ + "/" + item.name);
    items_.clear();
    // The changed flag is left as it was.
    current_ = -1;
    unreadable_ = false;
}

}  // namespace imagora
