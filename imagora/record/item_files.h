// Item files of a record: their types by extension, the scan order of a
// folder, the names that may become files, and the time form of the stored
// item headers.
#pragma once

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <span>
#include <string_view>

namespace imagora {

// '1' picture, '2' video, '4' RTF document, '?' for any other extension
// (such files are not listed).
char itemType(std::string_view name);

// Whether the bytes begin like a DICOM file: a 128-byte preamble, then "DICM".
bool hasDicomPreamble(std::span<const uint8_t> head);
// Whether the file at `path` begins so (whatever its name).
bool isDicomFile(const QString &path);
// The type of an item by its name or, for a name of no known kind, by its
// content: a DICOM file is a picture item ('1'; several frames are played
// like a video when shown).
char itemType(std::string_view name, std::span<const uint8_t> content);

// The masks in the order a folder is scanned.
const QStringList &scanMasks();

// A name that may become a file of the work folder: not empty, at most 260
// characters, no separator, no control character, not "." or "..".
bool safeItemName(std::string_view name);

// Days since 30 December 1899 with the time of day as fraction, local time.
double toDayCount(const QDateTime &time);
QDateTime fromDayCount(double days);

}  // namespace imagora
