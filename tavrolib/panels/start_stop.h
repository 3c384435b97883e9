// The library windows' part in the library's start and stop
// (library/start_stop.cpp runs the steps in their order).
#pragma once

namespace tavro::lifecycle {

// Registers what the library's windows provide to the layers below them:
// the message boxes of faults, the error channel's panel and the record
// database's locked-record panels.
void providePanelsServices();

void resetBitmapIcons();
void freeBitmapIcons();

}  // namespace tavro::lifecycle
