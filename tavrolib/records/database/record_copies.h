// The copies of one record. A save puts the record in place under its new
// name (its letter or code may differ from the old file's) and then removes
// the old names; a writer that dies in between leaves two copies of one
// record: same date-time and type, another letter or code. The newest copy
// is the record: the one written last (latest modification time, which
// locking does not change), and of equal times the greatest name, so that
// every reader on every computer takes the same one. The others are older
// copies, which the repair removes and the integrity check reports.
#pragma once

#include <string>
#include <vector>

namespace tavro::database {

// The newest of `files`, each a copy of the same record; empty when none
// of them exists.
std::string newestCopy(const std::vector<std::string> &files);

// The older copies of the records in the patient folder `folder` (ending
// in '/'): for each record with more than one file, every file but the
// newest.
std::vector<std::string> olderCopies(const std::string &folder);

// Removes the older copies in `folder`; how many went. Only under the
// record writers' lock, which every writer of record files holds.
int32_t removeOlderCopies(const std::string &folder);

}  // namespace tavro::database
