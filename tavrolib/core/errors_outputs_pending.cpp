// The dialog and window-message outputs of the error channel wait for the
// modules they go through. Until then they do nothing; the list and the
// logs take every message as usual.
#include "core/errors_outputs.h"

namespace tavro::errors {

// The message panel (module C10) is not part of the library yet: the
// dialog output shows nothing.
void showInMessagePanel(const PanelRequest &) {}

// Posting to a window goes through application control, which is not wired
// into the channel yet: the indicator window is not told.
void postToIndicator(TavroWindow, int32_t, const char *, const char *) {}

}  // namespace tavro::errors
