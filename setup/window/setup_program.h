// `setup` as a window program: the start-up after the library, the path
// system and the error channel are up. In this order: the language-file
// conversion (and end), the application folder from "/path:" or
// "/dbgpath:", the uninstall relaunch (install/uninstall_relaunch.h: a copy
// of the program in the temporary folder runs the uninstallation, from
// outside the folder it removes, and is waited for), otherwise the window
// when the script exists and no "_u.dax" marks an installed folder (or in
// uninstall mode). With "/deldel" (not
// "/debug") the program's file and its manifest are deleted when the window
// has ended: a running program can delete its own file here. Without a
// display the window runs offscreen.
//
// Returns the exit code: the window's (0 installed or uninstalled, 1 failed,
// 3 stopped by the user; see TSetupForm::exitCode), 1 when no window could
// run (no script, an installed folder), 0 after a conversion; after a
// relaunch for uninstalling, the copy's exit code.
#pragma once

namespace tavro::setup::window {

int RunSetupProgram(int argc, char **argv);

}  // namespace tavro::setup::window
