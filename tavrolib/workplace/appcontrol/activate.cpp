// Module C02: activating, minimising and the system commands of a program.
#include "workplace/appcontrol/control.h"

namespace {

using tavro::appcontrol::windowHandle;
using tavro::platform::SystemCommand;

// These asserts keep the C interface's numbers equal to the platform's, so C02_WmSysCommand can
// cast wParam straight to SystemCommand once it lies between close and hide.
static_assert(TAVRO_WM_SYSCOMMAND == tavro::platform::kSystemCommandMessage);
static_assert(TAVRO_SC_CLOSE == static_cast<int>(SystemCommand::Close));
static_assert(TAVRO_SC_MINIMIZE == static_cast<int>(SystemCommand::Minimise));
static_assert(TAVRO_SC_MAXIMIZE == static_cast<int>(SystemCommand::Maximise));
static_assert(TAVRO_SC_RESTORE == static_cast<int>(SystemCommand::Restore));
static_assert(TAVRO_SC_ACTIVATE == static_cast<int>(SystemCommand::Activate));
static_assert(TAVRO_SC_SHOW == static_cast<int>(SystemCommand::Show));
static_assert(TAVRO_SC_HIDE == static_cast<int>(SystemCommand::Hide));

// Window 0 posts nothing and yields false; otherwise the result is whatever postSystemCommand
// reports.
bool post(TavroWindow window, SystemCommand command)
{
    return window != 0 && tavro::platform::postSystemCommand(windowHandle(window), command);
}

}  // namespace

// An unknown window gets nothing posted and is not remembered. Otherwise a minimised window is
// restored rather than activated, and only bit 0 of maximise counts: 2 posts no Maximise, 1 posts
// it unless the window is already maximised. The window is then remembered for
// C02_ActivateLastAppl.
TAVRO_API void C02_ApplActivate2(TavroWindow window, TavroBool maximise)
{
    try {
        auto w = tavro::platform::findWindow(windowHandle(window));
        if (!w)
            return;
        post(window, (w->state & tavro::platform::kWindowMinimised) ? SystemCommand::Restore : SystemCommand::Activate);
        if ((maximise & 1) && !(w->state & tavro::platform::kWindowMaximised))
            post(window, SystemCommand::Maximise);
        tavro::appcontrol::rememberLastWindow(window);
    } catch (...) {
    }
}

TAVRO_API void C02_ApplActivate(TavroWindow window)
{
    C02_ApplActivate2(window, 0);
}

TAVRO_API void C02_ApplProofActivate(TavroWindow window)
{
    try {
        // All four commands are posted in this order whatever the window's state, and their
        // results are ignored.
        for (SystemCommand command :
             {SystemCommand::Hide, SystemCommand::Minimise, SystemCommand::Restore, SystemCommand::Activate})
            post(window, command);
    } catch (...) {
    }
}

TAVRO_API TavroBool C02_ActivateLastAppl(void)
{
    try {
        TavroWindow last = tavro::appcontrol::lastWindow();
        // A remembered window that has since gone is forgotten and reported as 0; a live one is
        // activated without maximising.
        if (last == 0 || !tavro::platform::windowExists(windowHandle(last))) {
            tavro::appcontrol::forgetLastWindow(last);
            return 0;
        }
        C02_ApplActivate(last);
        return 1;
    } catch (...) {
        return 0;
    }
}

TAVRO_API TavroBool C02_ApplMinimize(TavroWindow window)
{
    try {
        return post(window, SystemCommand::Minimise) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Any system command message returns 1, even out of range or after an exception; only other
// messages return 0. Unlike the activation functions, these commands go through runSystemCommand
// instead of being posted.
TAVRO_API TavroBool C02_WmSysCommand(TavroWindow appWindow, TavroWindow mainWindow, uint32_t message,
                                     uintptr_t wParam, intptr_t /*lParam*/, int32_t *action)
{
    if (message != TAVRO_WM_SYSCOMMAND)
        return 0;
    try {
        auto run = [](TavroWindow window, SystemCommand command) {
            if (window != 0)
                tavro::platform::runSystemCommand(windowHandle(window), command);
        };
        auto setAction = [action](int32_t value) {
            if (action)
                *action = value;
        };
        // Minimise acts on the application window alone, not the main one.
        if (wParam == TAVRO_SC_MINIMIZE) {
            run(appWindow, SystemCommand::Minimise);
            setAction(2);
            return 1;
        }
        if (wParam < TAVRO_SC_CLOSE || wParam > TAVRO_SC_HIDE)
            return 1;
        run(mainWindow, static_cast<SystemCommand>(wParam));
        // Maximise sets action 3, restore also restores the application window and sets 1; any
        // other command leaves action as it was.
        if (wParam == TAVRO_SC_MAXIMIZE) {
            setAction(3);
        } else if (wParam == TAVRO_SC_RESTORE) {
            run(appWindow, SystemCommand::Restore);
            setAction(1);
        }
        return 1;
    } catch (...) {
        return 1;
    }
}
