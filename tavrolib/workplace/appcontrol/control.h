// What the functions of module C02 share.
#pragma once

#include "platform/windows.h"
#include "tavrolib/c02_appcontrol.h"

#include <optional>
#include <sys/types.h>

namespace tavro::appcontrol {

// A window as the window layer numbers it; 0 for a value that names none.
platform::WindowHandle windowHandle(TavroWindow window);
// A process handle as a process id; 0 for a value that names none.
pid_t processId(TavroProcess process);

// The window last activated or started, 0 for none.
TavroWindow lastWindow();
void rememberLastWindow(TavroWindow window);
// Forgets the last window when it is `window`.
void forgetLastWindow(TavroWindow window);

// The window that the class-name and title criterion of
// C02_ApplSetClassTitle finds; nothing when no criterion is set.
std::optional<TavroWindow> windowByCriterion();

}  // namespace tavro::appcontrol
