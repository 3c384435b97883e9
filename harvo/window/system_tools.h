// The desktop's own tools behind the utilities menu: a log viewer for the
// event-viewer entry and a hardware-information program for the diagnosis
// entry, each the first of the known programs found on PATH. There is no
// separate system-information program here; its export is built into the
// report.
#pragma once

#include <string>

namespace harvo {

// The path of the first installed log viewer, empty when none is.
std::string logViewer();

// The path of the first installed hardware-information program, empty
// when none is.
std::string diagnosisTool();

// The desktop's opener of documents and folders ("xdg-open", from the
// package xdg-utils), and whether it is installed.
inline constexpr const char *kDesktopOpener = "xdg-open (xdg-utils)";
bool desktopOpenerInstalled();

// Starts `program` without arguments and without waiting; false when it
// could not be started.
bool startTool(const std::string &program);

}  // namespace harvo
