/*
 * Decides the kind of an item from its extension and, where the name allows, from whether its
 * first bytes read as DICOM data elements. It also lists the folder scan masks, checks names
 * before they become work-folder files, and converts between QDateTime and the day-count form of
 * item headers. The name-only itemKind feeds dicomPossible, which gates the DICOM probe.
 * looksLikeDicom tries the preamble first, then each encoding through elementsRead.
 */
#include "record/item_files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace imagora {

std::optional<ItemKind> itemKind(std::string_view name)
{
    // The match ignores case: "scan.Jpeg" upper-cases to "SCAN.JPEG" and is a picture.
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
    // Offsets 128 to 131 are the four bytes right after the preamble; a head shorter than 132
    // bytes never has one.
    return head.size() >= 132 && head[128] == 'D' && head[129] == 'I' && head[130] == 'C' && head[131] == 'M';
}

namespace {

enum class Encoding { ImplicitLittle, ExplicitLittle, ExplicitBig };

// Value representations whose length takes 32 bits after two reserved bytes.
bool longLength(char a, char b)
{
    static const char *const kinds[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
    for (const char *kind : kinds)
        if (kind[0] == a && kind[1] == b)
            return true;
    return false;
}

bool knownVr(char a, char b)
{
    static const char *const kinds[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FD", "FL", "IS", "LO", "LT",
                                        "PN", "SH", "SL", "SS", "ST", "TM", "UI", "UL", "US"};
    for (const char *kind : kinds)
        if (kind[0] == a && kind[1] == b)
            return true;
    return longLength(a, b);
}

// Whether the data elements at the start of `head` read well in `encoding`:
// at least two of them, or one that reaches to the end of the head.
bool elementsRead(std::span<const uint8_t> head, uint64_t total, Encoding encoding)
{
    const bool big = encoding == Encoding::ExplicitBig;
    // Only ExplicitBig reads the high byte first; both little-endian encodings read the low byte
    // first.
    const auto u16 = [&](size_t at) {
        return big ? uint32_t(head[at] << 8 | head[at + 1]) : uint32_t(head[at] | head[at + 1] << 8);
    };
    const auto u32 = [&](size_t at) {
        return big ? u16(at) << 16 | u16(at + 2) : u16(at) | u16(at + 2) << 16;
    };
    uint64_t at = 0;
    uint32_t previous = 0;
    int elements = 0;
    // At most four elements are read, and four that pass every check are enough.
    while (elements < 4) {
        // When the next 8-byte element head does not fit, the head has run out: two good elements
        // pass, and so does a single one whose value reached or passed the head's end.
        if (at + 8 > head.size())
            return elements >= 2 || (elements == 1 && at >= head.size());
        // The meta group is little endian whatever the data set's encoding.
        const uint32_t tag = u16(size_t(at)) << 16 | u16(size_t(at) + 2);
        const uint16_t group = uint16_t(tag >> 16);
        // Odd groups, a first group above 0010 and tags that do not strictly ascend are refused.
        if ((group & 1) || (elements == 0 && group > 0x0010) || (elements > 0 && tag <= previous))
            return false;
        previous = tag;
        uint64_t length;
        if (encoding == Encoding::ImplicitLittle) {
            length = u32(size_t(at) + 4);
            at += 8;
        } else {
            // Explicit VR has two letters at offset 4. A long-length VR has two reserved bytes and
            // a 32-bit length at offset 8, so its head is 12 bytes; the others have a 16-bit
            // length at 6 and an 8-byte head. Example: (0008,0016) UI with length 26 moves `at`
            // from 0 to 8 and then to 34.
            const char a = char(head[size_t(at) + 4]), b = char(head[size_t(at) + 5]);
            if (!knownVr(a, b))
                return false;
            if (longLength(a, b)) {
                if (at + 12 > head.size())
                    return elements >= 1;
                length = u32(size_t(at) + 8);
                at += 12;
            } else {
                length = u16(size_t(at) + 6);
                at += 8;
            }
        }
        ++elements;
        if (length == 0xFFFFFFFF)  // a sequence of undefined length: its items follow
            return true;
        // An odd length, or a value running past the file's size, ends the probe as not DICOM.
        if ((length & 1) || at + length > total)
            return false;
        at += length;
    }
    return true;
}

}  // namespace

bool looksLikeDicom(std::span<const uint8_t> head, uint64_t total)
{
    if (hasDicomPreamble(head))
        return true;
    for (Encoding encoding : {Encoding::ExplicitLittle, Encoding::ImplicitLittle, Encoding::ExplicitBig})
        if (elementsRead(head, std::max<uint64_t>(total, head.size()), encoding))
            return true;
    return false;
}

bool isDicomFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kDicomHeadBytes);
    return looksLikeDicom({reinterpret_cast<const uint8_t *>(head.constData()), size_t(head.size())},
                          uint64_t(file.size()));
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
    // Only the first kDicomHeadBytes bytes are probed, while the whole content's size bounds the
    // element lengths.
    return dicomPossible(byName) && looksLikeDicom(content.first(std::min<size_t>(content.size(), kDicomHeadBytes)), content.size())
               ? ItemKind::Dicom
               : byName;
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
    // The check runs byte by byte, so the bytes above 127 of a multi-byte name pass, and the 260
    // limit counts bytes.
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
    // Adding the UTC offset turns the time into local wall-clock seconds; 43200 such seconds (half
    // a day) give 25569.5.
    const qint64 local = time.toSecsSinceEpoch() + time.offsetFromUtc();
    return kEpochDays + double(local) / kSecondsPerDay;
}

QDateTime fromDayCount(double days)
{
    if (!std::isfinite(days) || days < 0 || days > 2958465.0)  // beyond 31.12.9999
        return {};
    const qint64 local = std::llround((days - kEpochDays) * kSecondsPerDay);
    // The seconds are read as UTC, and the resulting date and time are reused as local time, which
    // undoes the offset toDayCount added. Out-of-range or non-finite counts give an invalid
    // QDateTime.
    QDateTime utc = QDateTime::fromSecsSinceEpoch(local, Qt::UTC);
    return QDateTime(utc.date(), utc.time());  // the same wall clock, local
}

}  // namespace imagora
