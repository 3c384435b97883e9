// Whom an installation is for, and where that puts the product and its
// menu entries.
//
// Run by root (effective user 0), setup installs for every user of the
// computer: the product goes to its default folders, its menu entries to
// the system's applications folder (/usr/share/applications for a product
// installed below /usr, else /usr/local/share/applications), start-up
// entries to /etc/xdg/autostart, and no shortcut goes onto root's own
// desktop. Run by another user, it installs for that user: where the
// product's default destination cannot be written by the user and the
// script allows it (sSetApplicationProperties with kPerUserAllowed, or a
// path mode that keeps every folder in the program folder, 4 and 5), the
// destination becomes ~/.local/opt/<company>/<program>/, and the change is
// said in the log and on standard error.
//
// Under TAVRO_ROOT (tests, demos) the environment variable TAVRO_INSTALL_AS
// says whom the run stands for: "root", or "user" (a user who cannot write
// the system's folders below the root, only the root's home). Without it
// the run installs as it always did: every place under the root, as the
// file system allows, menu entries in the root's home.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::setup::install {

enum class Installer {
    Plain,  // under TAVRO_ROOT without TAVRO_INSTALL_AS
    Root,   // for every user of the computer
    User,   // for the user who runs setup
};

// The flag of sSetApplicationProperties' path flags that lets a user
// install the product for themselves (setup's own; the path system reads
// only the low 16 bits as its mode).
constexpr int32_t kPerUserAllowed = 0x10000;

Installer installer();

// Whether the product of path flags `flags` may be installed by a user for
// themselves.
bool perUserAllowed(int32_t flags);

// Whether `who` can make and write the folder `folder` (library text): the
// nearest existing folder on its path is writable by them.
bool mayWrite(const std::string &folder, Installer who);

// The program folder to initialise the path system with for a user's own
// installation, so that the product lands in
// ~/.local/opt/<company>/<program>/ (under TAVRO_ROOT in the root's home):
// for path mode 5, which adds company and program itself, ~/.local/opt/.
std::string perUserDestination(const char *company, const char *program, int32_t flags);

// The folder GetSpecialFold gives for special folder `number` in an
// installation by `who` of a product in `exePath`: for root the places every
// user sees (empty for the desktop: no shortcut on root's own), else the
// special folder itself.
std::string shortcutFolder(int32_t number, Installer who, const std::string &exePath);

}  // namespace tavro::setup::install
