// The start of the viewer before its window: the error channel and path
// system, the settings file, the single instance, the work folder and the
// mode from the command line.
#pragma once

#include "libraries.h"
#include "window/program.h"
#include "window/viewer_window.h"

namespace imagora {

// Fills `startup`; 0 to go on, otherwise the exit code (1 start-up failed,
// 3 another copy of the program runs). Says why on stderr.
int prepareStart(const Api &api, const ProgramIdentity &program, Startup &startup);

}  // namespace imagora
