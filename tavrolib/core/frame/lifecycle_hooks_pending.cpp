// Start and stop steps of modules that are not part of the library yet.
// Each module moves its steps out of here when it is built.
#include "core/frame/lifecycle_hooks.h"

namespace tavro::hooks {

void closeWideSortTable() {}

}  // namespace tavro::hooks
