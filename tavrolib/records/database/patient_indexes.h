// The patient indexes of a database: the name index, the identifier index
// and (veterinary) the second-name index hold the same patient entries
// under different keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::database {

// Puts `entry` into the patient indexes of db where it is missing, all under
// one hold of the index lock; first brings back into agreement what a writer
// killed in the middle of an insert left. False on a failure.
bool enterIntoIndexes(int32_t db, std::u16string_view entry);

// A change that a caller of the index functions makes to one file directly
// (C06_VlozPolozku, C06_ZrusPolozku: the database program puts a patient
// into each index, or takes one out of each, call by call), for a caller
// that holds the index lock. When `file` is a patient index of database 0
// or 1, all of whose patient indexes exist, and they disagree, they are
// brought into agreement first, and the change applies to what that left:
//  - an insert whose entry is in the file already (it came from another
//    index) is done; one into a file that was rebuilt goes to its sorted
//    place, since the position the caller found is out of date;
//  - a removal takes out the entry that was at `index` before, wherever it
//    is now, and also from the indexes that got it back only now: the
//    caller is taking the patient out, and another index still held it
//    only because the caller had not come to it yet.
// Each index that changes is rewritten once. True when the change was
// made; nothing when `file` is no patient index or the indexes agree (the
// caller then makes the change as it is).
std::optional<bool> insertIntoPatientIndex(const std::string &file, int64_t index, std::string_view entry);
std::optional<bool> removeFromPatientIndex(const std::string &file, int64_t index, uint32_t entryBytes);

}  // namespace tavro::database
