// The record database is not part of the library yet; the header tells it
// nothing until it is. The record database replaces this file with its own
// reactions to a changed patient identity and record time.
#include "records/header/state.h"

namespace tavro::header {

void patientIdentityChanged() {}
void recordTimeChanged() {}

}  // namespace tavro::header
