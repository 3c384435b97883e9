// Whether the calling thread can show a panel: Qt widgets live on the thread
// of a running QApplication only.
#pragma once

namespace tavro::panels {

// Null when a QApplication exists and runs on the calling thread; otherwise
// why no panel can be shown here.
const char *whyNoPanelHere();

}  // namespace tavro::panels
