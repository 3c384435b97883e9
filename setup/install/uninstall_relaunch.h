// The uninstall relaunch: an uninstallation does not run from the folder it
// removes. The program copies itself (and its manifest) into the temporary
// folder, starts the copy with "/uninstall /path:FOLDER /deldel" and waits
// for it, so that whoever started the uninstallation (a person, a script, a
// package tool) learns its result from the exit code. The copy deletes its
// own file when it has ended ("/deldel"); the waiting program holds nothing
// of it.
#pragma once

#include <string>

namespace tavro::setup {

// The command line that starts the uninstalling copy `copy` for the
// installation in `appFolder`.
std::string RelaunchCommandLine(const std::string &copy, const std::string &appFolder);

// Runs the uninstallation of `appFolder` from a copy of the program file
// `self` in the temporary folder. Returns the copy's exit code; 1 when the
// copy could not be made, started or waited for, or when a signal ended it
// (its file is removed then, as it could not remove it itself). Each failure
// is logged and said on standard error.
int RelaunchForUninstall(const std::string &self, const std::string &appFolder);

}  // namespace tavro::setup
