// Item files of a record: their types by extension, the scan order of a
// folder, the names that may become files, and the time form of the stored
// item headers.
#pragma once

#include <QDateTime>
#include <QStringList>

#include <string_view>

namespace imagora {

// '1' picture, '2' video, '4' RTF document, '?' for any other extension
// (such files are not listed).
char itemType(std::string_view name);

// The masks in the order a folder is scanned.
const QStringList &scanMasks();

// A name that may become a file of the work folder: not empty, at most 260
// characters, no separator, no control character, not "." or "..".
bool safeItemName(std::string_view name);

// Days since 30 December 1899 with the time of day as fraction, local time.
double toDayCount(const QDateTime &time);
QDateTime fromDayCount(double days);

}  // namespace imagora
