// [Graphics]: the display server of the session (Wayland, X11 or none,
// from the session's environment), each graphics card of sysfs
// "class/drm" with its kernel driver, and each of its outputs with its
// state and the first (preferred) mode of the connected ones.
#pragma once

#include "report/machine_files.h"

#include <string>

namespace harvo::linux_facts {

void writeGraphics(std::string &out, const SystemRoots &roots);

// "Wayland (wayland-0)", "X11 (:0)" or "none", from the environment.
std::string displayServer();

}  // namespace harvo::linux_facts
