// Item files of a record: their kinds by extension and content, the scan
// order of a folder, the names that may become files, and the time form of
// the stored item headers.
#pragma once

#include "record/item_kind.h"

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace imagora {

// The kind by the name's extension alone; nothing for any other extension
// (such files are listed only when their content is DICOM).
std::optional<ItemKind> itemKind(std::string_view name);

// Whether the bytes begin like a DICOM file: a 128-byte preamble, then "DICM".
bool hasDicomPreamble(std::span<const uint8_t> head);
// Whether the bytes begin like DICOM: with the preamble, or (older devices,
// data sets written raw) with data elements in any of the three encodings
// (implicit or explicit VR little endian, explicit big endian): the first
// in group 0000 to 0010, then ascending tags, known VRs, even lengths
// within `total`, the whole file's size. The loader's own reading decides
// in the end; this keeps text, pictures and other files out.
bool looksLikeDicom(std::span<const uint8_t> head, uint64_t total);
// The bytes `looksLikeDicom` needs.
constexpr int kDicomHeadBytes = 4096;
// Whether the file at `path` begins like DICOM (whatever its name).
bool isDicomFile(const QString &path);
// The kind of an item by its name and content: a picture, a metafile or a
// name of no known kind whose bytes begin like DICOM is DICOM;
// nothing for a name of no known kind otherwise.
std::optional<ItemKind> itemKind(std::string_view name, std::span<const uint8_t> content);
// The same for the file at `path`, whose first bytes are read only when the
// name leaves a DICOM file possible.
std::optional<ItemKind> itemKindOfFile(const QString &path);

// The masks in the order a folder is scanned.
const QStringList &scanMasks();

// A name that may become a file of the work folder: not empty, at most 260
// characters, no separator, no control character, not "." or "..".
bool safeItemName(std::string_view name);

// Days since 30 December 1899 with the time of day as fraction, local time.
double toDayCount(const QDateTime &time);
QDateTime fromDayCount(double days);

}  // namespace imagora
