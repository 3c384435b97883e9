// The last window of module C02 and the conversions of its handles.
#include "workplace/appcontrol/control.h"

#include <climits>

namespace tavro::appcontrol {

namespace {

TavroWindow last = 0;

}  // namespace

platform::WindowHandle windowHandle(TavroWindow window)
{
    return window <= UINT32_MAX ? static_cast<platform::WindowHandle>(window) : 0;
}

pid_t processId(TavroProcess process)
{
    return process <= static_cast<TavroProcess>(INT_MAX) ? static_cast<pid_t>(process) : 0;
}

TavroWindow lastWindow()
{
    return last;
}

void rememberLastWindow(TavroWindow window)
{
    last = window;
}

void forgetLastWindow(TavroWindow window)
{
    if (last == window)
        last = 0;
}

}  // namespace tavro::appcontrol
