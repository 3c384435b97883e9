// The patient indexes of a database: the name index, the identifier index
// and (veterinary) the second-name index hold the same patient entries
// under different keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro::database {

// Puts `entry` into the patient indexes of db where it is missing, all under
// one hold of the index lock; first brings back into agreement what a writer
// killed in the middle of an insert left. False on a failure.
bool enterIntoIndexes(int32_t db, std::u16string_view entry);

}  // namespace tavro::database
