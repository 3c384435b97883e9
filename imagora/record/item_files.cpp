#include "record/item_files.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace imagora {

std::optional<ItemKind> itemKind(std::string_view name)
{
    const QString upper = QString::fromLocal8Bit(name.data(), qsizetype(name.size())).toUpper();
    for (const char *ext : {".JPG", ".JPEG", ".BMP", ".PPM", ".PNG", ".TIF", ".TIFF"})
        if (upper.endsWith(QLatin1String(ext)))
            return ItemKind::Picture;
    for (const char *ext : {".WMF", ".EMF"})
        if (upper.endsWith(QLatin1String(ext)))
            return ItemKind::Metafile;
    for (const char *ext : {".AVI", ".ASF"})
        if (upper.endsWith(QLatin1String(ext)))
            return ItemKind::Video;
    if (upper.endsWith(QLatin1String(".RTF")))
        return ItemKind::Document;
    return std::nullopt;
}

bool hasDicomPreamble(std::span<const uint8_t> head)
{
    return head.size() >= 132 && head[128] == 'D' && head[129] == 'I' && head[130] == 'C' && head[131] == 'M';
}

bool isDicomFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(132);
    return hasDicomPreamble({reinterpret_cast<const uint8_t *>(head.constData()), size_t(head.size())});
}

namespace {

// Whether an item of this kind by name (nothing: no known kind) is DICOM
// when its content says so: a picture or metafile name is shown as DICOM
// then, a video or document keeps its kind.
bool dicomPossible(std::optional<ItemKind> byName)
{
    if (!byName)
        return true;
    switch (*byName) {
    case ItemKind::Picture:
    case ItemKind::Metafile:
    case ItemKind::Dicom:
        return true;
    case ItemKind::Video:
    case ItemKind::Document:
        return false;
    }
    return false;
}

}  // namespace

std::optional<ItemKind> itemKind(std::string_view name, std::span<const uint8_t> content)
{
    const std::optional<ItemKind> byName = itemKind(name);
    return dicomPossible(byName) && hasDicomPreamble(content) ? ItemKind::Dicom : byName;
}

std::optional<ItemKind> itemKindOfFile(const QString &path)
{
    const std::optional<ItemKind> byName = itemKind(QFileInfo(path).fileName().toLocal8Bit().toStdString());
    return dicomPossible(byName) && isDicomFile(path) ? ItemKind::Dicom : byName;
}

const QStringList &scanMasks()
{
    static const QStringList masks = {"*.JPG", "*.JPEG", "*.BMP", "*.WMF", "*.EMF",
                                      "*.AVI", "*.ASF",  "*.RTF", "*.PPM",
                                      "*.PNG", "*.TIF", "*.TIFF"};
    return masks;
}

bool safeItemName(std::string_view name)
{
    if (name.empty() || name.size() > 260 || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < 32 || c == '/' || c == '\\')
            return false;
    return true;
}

namespace {
// 30 December 1899 is 25569 days before 1 January 1970.
constexpr double kEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

double toDayCount(const QDateTime &time)
{
    const qint64 local = time.toSecsSinceEpoch() + time.offsetFromUtc();
    return kEpochDays + double(local) / kSecondsPerDay;
}

QDateTime fromDayCount(double days)
{
    if (!std::isfinite(days) || days < 0 || days > 2958465.0)  // beyond 31.12.9999
        return {};
    const qint64 local = std::llround((days - kEpochDays) * kSecondsPerDay);
    QDateTime utc = QDateTime::fromSecsSinceEpoch(local, Qt::UTC);
    return QDateTime(utc.date(), utc.time());  // the same wall clock, local
}

}  // namespace imagora
