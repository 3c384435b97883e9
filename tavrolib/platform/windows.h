// Windows and window messages of the session.
//
// A window is an entry in the session's window table (window_table.h) plus a
// handler in the process that created it. Each window-owning process listens
// on one Unix-domain socket in the runtime folder; a message to a window of
// another process travels over it, a message to a window of this process
// through this process's own queue. Messages are dispatched on the thread
// that created the process's first window (its main thread): a Qt program
// through the adapter in panels/, a program without Qt by polling
// messageFd() and calling dispatchMessages().
//
// System commands (close, minimise, ...) are messages too. A handler that
// leaves one alone gets the window's system action: the adapter's mapping
// onto its widget, or by default the change of the window's table state.
#pragma once

#include "platform/message_frame.h"
#include "platform/window_table.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::platform {

// The message that carries a system command in its wParam.
constexpr uint32_t kSystemCommandMessage = 0x0100;
// Numbers from here up to 0xBFFF are the programs' own; 0xC000..0xFFFF are
// registered by name (window_messages.h).
constexpr uint32_t kFirstProgramMessage = 0x0400;

enum class SystemCommand : uint32_t {
    Close = 1,
    Minimise = 2,
    Maximise = 3,
    Restore = 4,
    Activate = 5,
    Show = 6,
    Hide = 7,
};

// A window's procedure: the result of a message, or nothing to leave it to
// the default (0, and the system action for a system command).
using MessageHandler = std::function<std::optional<int64_t>(WindowHandle, const Message &)>;
// Carries a system command out on the object behind a window.
using SystemAction = std::function<void(WindowHandle, SystemCommand)>;

struct WindowSpec {
    std::string className;
    std::string title;
    WindowHandle parent = 0;
    uint32_t state = kWindowVisible;
};

enum class WindowError { None, NoRuntimeFolder, NoSocket, TableFull, TableUnusable, NoName };

// A sentence that says what went wrong, for logs and error reports.
std::string_view describe(WindowError error);

struct CreateResult {
    WindowHandle handle = 0;
    WindowError error = WindowError::None;
};

// Registers a window of this process. Without a system action, system
// commands change the window's table state (close destroys it).
CreateResult createWindow(const WindowSpec &spec, MessageHandler handler, SystemAction action = {});
// Removes a window of this process; false when it is not one.
bool destroyWindow(WindowHandle handle);

bool setWindowTitle(WindowHandle handle, std::string_view title);
bool setWindowState(WindowHandle handle, uint32_t state);
// Puts the window on top of the window order.
bool raiseWindow(WindowHandle handle);

std::optional<WindowInfo> findWindow(WindowHandle handle);
bool windowExists(WindowHandle handle);
// Every window of the session, top of the order first.
std::vector<WindowInfo> listWindows();

// Carries out the system action of a window of this process now, as when its
// handler leaves a system command alone; a window of another process is
// posted the command. False when the window does not exist.
bool runSystemCommand(WindowHandle handle, SystemCommand command);

enum class SendStatus { Delivered, NoWindow, TimedOut, Failed };

struct SendResult {
    SendStatus status = SendStatus::Failed;
    int64_t value = 0;
};

constexpr std::chrono::milliseconds kDefaultSendWait{5000};

// Delivers `message` and waits for the handler's result, at most `wait`. A
// send from the main thread to its own window runs the handler at once;
// while the main thread waits for another process, messages sent to its own
// windows are still handled.
SendResult sendMessage(WindowHandle target, const Message &message,
                       std::chrono::milliseconds wait = kDefaultSendWait);

// Queues `message` for the window and returns without waiting.
bool postMessage(WindowHandle target, const Message &message);
bool postSystemCommand(WindowHandle target, SystemCommand command);

// The pump: a descriptor that is readable while messages wait, and the
// call that handles them all; both on the main thread.
int messageFd();
void dispatchMessages();

}  // namespace tavro::platform
