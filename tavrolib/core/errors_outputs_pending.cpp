// The dialog output of the error channel waits for the message panel; until
// then it does nothing, and the list and the logs take every message as usual.
#include "core/errors_outputs.h"

namespace tavro::errors {

// The message panel (module C10) is not part of the library yet: the
// dialog output shows nothing.
void showInMessagePanel(const PanelRequest &) {}

}  // namespace tavro::errors
