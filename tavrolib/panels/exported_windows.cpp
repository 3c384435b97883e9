// The library's entry to windows of the session for programs that load only
// the shared library (tavro_windows.h).
#include "tavrolib/tavro_windows.h"

#include "core/text/ansi.h"
#include "panels/qt_window.h"
#include "platform/windows.h"

#include <QApplication>
#include <QWidget>

namespace {

using tavro::platform::Message;
using tavro::platform::MessageHandler;
using tavro::platform::WindowHandle;

// Adapts a caller's C callback and context into a platform message handler. With no callback, the
// handler returns nothing for every message.
MessageHandler handlerOf(TavroWindowProc proc, void *context)
{
    if (!proc)
        return [](WindowHandle, const Message &) -> std::optional<int64_t> { return std::nullopt; };
    return [proc, context](WindowHandle window, const Message &m) -> std::optional<int64_t> {
        intptr_t result = 0;
        // The callback reports through its return value. On false the handler returns nothing and
        // any result it wrote is dropped.
        if (!proc(context, window, m.number, static_cast<uintptr_t>(m.wParam), static_cast<intptr_t>(m.lParam),
                  &result))
            return std::nullopt;
        return result;
    };
}

}  // namespace

TAVRO_API TavroWindow Tavro_WindowCreate(const char *className, const char *title, TavroWindowProc proc,
                                         void *context)
{
    tavro::platform::WindowSpec spec;
    spec.className = std::string(tavro::text::view(className));
    spec.title = std::string(tavro::text::view(title));
    // Only the handle of the created window goes back to the caller.
    return tavro::platform::createWindow(spec, handlerOf(proc, context)).handle;
}

TAVRO_API TavroWindow Tavro_WindowAttachQt(void *widget, const char *className, TavroWindowProc proc,
                                           void *context)
{
    // Attaching needs a widget and a running QApplication instance; otherwise the result is 0.
    if (!widget || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 0;
    // Wraps the caller's widget under className and gives it the adapted handler; the caller gets
    // back the wrapper's handle.
    auto *window = new tavro::panels::QtWindow(static_cast<QWidget *>(widget),
                                               std::string(tavro::text::view(className)));
    window->setMessageHandler(handlerOf(proc, context));
    return window->handle();
}

TAVRO_API TavroBool Tavro_WindowDestroy(TavroWindow window)
{
    // A handle that belongs to an attached widget is refused with 0. Other handles go to the
    // platform's destroyWindow.
    if (tavro::panels::QtWindow::widgetOf(static_cast<WindowHandle>(window)))
        return 0;  // a widget's registration ends with the widget
    return tavro::platform::destroyWindow(static_cast<WindowHandle>(window)) ? 1 : 0;
}

TAVRO_API int32_t Tavro_MessageFd(void)
{
    return tavro::platform::messageFd();
}

// Tavro_MessageFd and this function pass straight through to the platform's message descriptor and
// dispatch.
TAVRO_API void Tavro_DispatchMessages(void)
{
    tavro::platform::dispatchMessages();
}
