// Windows of this process in the session's table, and their states.
#include "platform/windows.h"

#include "platform/places.h"
#include "platform/process.h"
#include "platform/window_port.h"

#include <unistd.h>

namespace tavro::platform {

namespace {

// The table a window of this process lives in, or nothing when it is none.
std::optional<WindowTable> ownTable(WindowHandle handle)
{
    auto folder = WindowPort::instance().folderOf(handle);
    return folder ? std::optional<WindowTable>(WindowTable(*folder)) : std::nullopt;
}

// Minimise only adds the minimised bit and keeps the maximised one. A later Restore of
// visible|minimised|maximised clears just minimised, so the window comes back maximised; Restore
// of visible|maximised clears maximised. Close and Activate keep the state.
uint32_t stateAfter(uint32_t state, SystemCommand command)
{
    switch (command) {
    case SystemCommand::Minimise:
        return state | kWindowMinimised;
    case SystemCommand::Maximise:
        return (state | kWindowVisible | kWindowMaximised) & ~kWindowMinimised;
    case SystemCommand::Restore:
        // From the icon back to what the window was; otherwise to normal size.
        state |= kWindowVisible;
        return state & kWindowMinimised ? state & ~kWindowMinimised : state & ~kWindowMaximised;
    case SystemCommand::Show:
        return state | kWindowVisible;
    case SystemCommand::Hide:
        return state & ~kWindowVisible;
    case SystemCommand::Close:
    case SystemCommand::Activate:
        break;
    }
    return state;
}

}  // namespace

std::string_view describe(WindowError error)
{
    switch (error) {
    case WindowError::None:
        return "no error";
    case WindowError::NoRuntimeFolder:
        return "the session's runtime folder cannot be used";
    case WindowError::NoSocket:
        return "the process's message socket cannot be opened";
    case WindowError::TableFull:
        return "the session's window table is full";
    case WindowError::TableUnusable:
        return "the session's window table cannot be read or written";
    case WindowError::NoName:
        return "a window needs a class name";
    }
    // Reached only for a value outside the enumerators.
    return "unknown error";
}

// Steps run in order: class name, runtime folder, attaching the message socket, then the table
// entry. A failed table add detaches again, and the port learns of the window only once it has its
// handle.
CreateResult createWindow(const WindowSpec &spec, MessageHandler handler, SystemAction action)
{
    if (spec.className.empty())
        return {0, WindowError::NoName};
    std::string folder = runtimeFolder();
    if (folder.empty())
        return {0, WindowError::NoRuntimeFolder};
    WindowPort &port = WindowPort::instance();
    if (!port.attach(folder))
        return {0, WindowError::NoSocket};
    WindowInfo w;
    w.process = ::getpid();
    w.thread = ::gettid();
    w.parent = spec.parent;
    w.state = spec.state;
    // The table compares this start time on each read to tell whether this process still lives.
    w.processStart = processStartTime(w.process);
    w.className = spec.className;
    w.title = spec.title;
    TableError error = WindowTable(folder).add(w);
    if (error != TableError::None) {
        port.detach(folder);
        return {0, error == TableError::Full ? WindowError::TableFull : WindowError::TableUnusable};
    }
    port.addWindow(w.handle, folder, std::move(handler), std::move(action));
    return {w.handle, WindowError::None};
}

bool destroyWindow(WindowHandle handle)
{
    WindowPort &port = WindowPort::instance();
    // The port's record decides ownership: a handle it does not hold returns false without
    // touching the table, and the table's result is ignored.
    auto folder = port.removeWindow(handle);
    if (!folder)
        return false;
    WindowTable(*folder).remove(handle);
    // Pairs with the attach made in createWindow.
    port.detach(*folder);
    return true;
}

bool setWindowTitle(WindowHandle handle, std::string_view title)
{
    auto table = ownTable(handle);
    // True only when the window belongs to this process and the table update succeeded.
    return table && table->update(handle, [&](WindowInfo &w) { w.title = title; }) == TableError::None;
}

bool setWindowState(WindowHandle handle, uint32_t state)
{
    auto table = ownTable(handle);
    return table && table->update(handle, [&](WindowInfo &w) { w.state = state; }) == TableError::None;
}

bool raiseWindow(WindowHandle handle)
{
    auto table = ownTable(handle);
    return table && table->raise(handle) == TableError::None;
}

std::optional<WindowInfo> findWindowIn(const std::string &folder, WindowHandle handle)
{
    return handle != 0 ? WindowTable(folder).find(handle) : std::nullopt;
}

std::optional<WindowInfo> findWindow(WindowHandle handle)
{
    // Handle 0 is never a window: no need to prepare the runtime folder.
    return handle != 0 ? findWindowIn(runtimeFolder(), handle) : std::nullopt;
}

bool windowExists(WindowHandle handle)
{
    return findWindow(handle).has_value();
}

std::vector<WindowInfo> listWindows()
{
    // An empty runtime folder makes the table unusable, which gives an empty list.
    return WindowTable(runtimeFolder()).list();
}

bool runSystemCommand(WindowHandle handle, SystemCommand command)
{
    // A window this process owns in the current runtime folder runs its action here; any other
    // handle is posted to its owner.
    if (WindowPort::instance().owns(handle, runtimeFolder()))
        return WindowPort::instance().runSystemAction(handle, command);
    return postSystemCommand(handle, command);
}

void defaultSystemAction(WindowHandle handle, SystemCommand command)
{
    // Close destroys the window. Every other command changes the table state, and Activate,
    // Maximise and Restore also raise the window in a second locked use of the table.
    if (command == SystemCommand::Close) {
        destroyWindow(handle);
        return;
    }
    auto table = ownTable(handle);
    // Windows of other processes are left alone.
    if (!table)
        return;
    table->update(handle, [&](WindowInfo &w) { w.state = stateAfter(w.state, command); });
    if (command == SystemCommand::Activate || command == SystemCommand::Maximise || command == SystemCommand::Restore)
        table->raise(handle);
}

}  // namespace tavro::platform
