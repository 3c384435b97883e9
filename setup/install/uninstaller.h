// The installed uninstaller: a copy of setup, its texts and the install
// script kept in a folder of their own, so that a product can be
// uninstalled after its installation medium is gone. The script installs it
// ("sInstallUninstaller") and registers its command; the folder's marker
// "_u.dax" lists the files it holds and keeps the window from installing
// from there. The uninstallation removes it with its last command
// ("sUninstallUninstaller"): one that is stopped before keeps it, to be run
// again.
#pragma once

#include <string>
#include <vector>

namespace tavro::setup {

class InstallRunner;

// The marker of an installed uninstaller's folder.
inline constexpr const char *kUninstallerMarker = "_u.dax";

// Copies the uninstaller into `folder` (created when missing): the running
// program as "setup" (with its manifest), the install script as "sp.sqs"
// (the window and the relaunched copy look for that name) and every other
// file of the installation source's top folder (the product's texts,
// setup's own texts and help, the picture, the version text), then writes
// the marker listing them. The names of the files, marker last; empty, with
// each failure reported through the runner, when one could not be copied.
std::vector<std::string> InstallUninstaller(InstallRunner &runner, const std::string &folder);

// Removes an installed uninstaller from `folder` after its uninstallation:
// the files its marker lists, the marker, the folder when it is empty and
// the folder above it when that is empty too. Nothing happens in a folder
// without the marker (an installation medium, a product folder). True when
// the folder held one and it is gone.
bool RemoveUninstaller(const std::string &folder);

}  // namespace tavro::setup
