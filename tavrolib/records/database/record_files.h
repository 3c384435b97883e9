// The files of the current record and what the record functions share:
// finding a record's files, the current record, the save lock.
#pragma once

#include "tavrolib/c03_header.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavro::platform {
class ReplacementFile;
}

namespace tavro::database {

// The record file of the current header in its patient folder, with its
// letter and code (`temporary`: with the temporary extension); empty when
// the path or the header is missing.
std::string recordPath(int32_t db, bool temporary);

// The existing files of the current record: same date-time and type, any
// letter and code; with `temporary` the temporary names instead.
std::vector<std::string> recordFiles(int32_t db, bool temporary);

// The file of the current record (the newest of its copies), empty when
// there is none.
std::string existingRecord(int32_t db);

// The lock file that record writers of db hold while they switch files.
std::string recordLockPath(int32_t db);

// Saves the current patient's short header as its information file (when
// `replace`, or when the file is missing), making the patient folder when
// missing, under the record lock, after removing what a killed writer left
// in the patient folder.
bool writeInformationFile(int32_t db, bool replace);

// Makes `file` the current record (after releasing the previous one) and
// remembers the header's record date-time for it.
void makeCurrentRecord(const std::string &file);

// Releases the current record: its file loses the read-only attribute.
void releaseCurrentRecord();

// Bytes of a header-long prefix of `file` into `header`; false when the file
// is shorter than a header or cannot be read.
bool readHeaderOf(const std::string &file, unsigned char (&header)[C03_HEADER_SIZE]);

// Removes the cache files of the record file `recordFile` (its type,
// patient and date-time come from its path).
void deleteCacheOf(const std::string &recordFile);

// Copies `source` from byte `offset` on into `out`.
bool copyFileFrom(const std::string &source, uint64_t offset, platform::ReplacementFile &out);

// Tells the database program about data action `action` (1 saved, 2
// deleted, 3 patient header imported), with the variant flag.
void tellDataAction(int32_t action, bool variant);

}  // namespace tavro::database
