// The message port of this process, inside the window layer: the listening
// socket in each runtime folder where the process owns windows, the
// connections that carry messages in, the process's own queue and the
// handlers of its windows. One epoll descriptor makes all of it poll-able.
#pragma once

#include "platform/unique_fd.h"
#include "platform/windows.h"
#include "platform/lasting.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace tavro::platform {

// The answer a thread of this process waits for when it sends to a window
// of this process from outside the main thread.
class PendingReply {
public:
    void complete(std::optional<int64_t> value);
    // The handler's result, or TimedOut when `deadline` passes first.
    SendResult await(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool complete_ = false;
    std::optional<int64_t> value_;
};

class WindowPort {
public:
    static WindowPort &instance();

    int fd() const { return epoll_.get(); }

    // Listens in runtime folder `folder` (counted per window). False when
    // the socket cannot be made.
    bool attach(const std::string &folder);
    void detach(const std::string &folder);

    void addWindow(WindowHandle handle, const std::string &folder, MessageHandler handler, SystemAction action);
    // The folder of a window of this process, which is forgotten; nothing
    // when the window is not one of this process.
    std::optional<std::string> removeWindow(WindowHandle handle);
    // The runtime folder of a window of this process.
    std::optional<std::string> folderOf(WindowHandle handle) const;
    // Whether `handle` is a window of this process in runtime folder `folder`.
    bool owns(WindowHandle handle, const std::string &folder) const;

    // Whether the calling thread is the one that dispatches.
    bool onDispatchThread() const;

    // Runs the window's handler and, when it leaves the message alone, the
    // default; nothing when the window is not one of this process.
    std::optional<int64_t> deliver(WindowHandle handle, const Message &message);
    // Carries out the system action of a window of this process.
    bool runSystemAction(WindowHandle handle, SystemCommand command);

    // Queues a message for a window of this process, from any thread. With
    // `reply`, the handler's result completes it.
    void enqueue(WindowHandle handle, const Message &message, std::shared_ptr<PendingReply> reply);

    // Takes in everything waiting and handles the sent messages; with
    // `runPosted` also the posted ones. Never blocks.
    void dispatch(bool runPosted);
    // After a nested dispatch (dispatch(false) while the main thread waits
    // for a reply): wakes the pump for posted messages it left waiting.
    void endNestedWait();

    WindowPort(const WindowPort &) = delete;
    WindowPort &operator=(const WindowPort &) = delete;

private:
    friend class Lasting<WindowPort>;
    WindowPort();
    ~WindowPort();

    struct Entry {
        std::string folder;
        MessageHandler handler;
        SystemAction action;
    };
    struct Listener {
        UniqueFd fd;
        std::string path;
        int windows = 0;
    };
    struct Connection {
        UniqueFd fd;
        std::chrono::steady_clock::time_point since;
    };
    struct Queued {
        WindowHandle target = 0;
        Message message;
        std::shared_ptr<PendingReply> reply;  // null for a posted message
        UniqueFd connection;                  // a sent message from another process
    };

    std::shared_ptr<Entry> entry(WindowHandle handle) const;
    void watch(int fd);
    void unwatch(int fd);
    void wake();
    void acceptConnections();
    void readConnections(std::vector<Queued> &sent);
    void answer(Queued &item);

    UniqueFd epoll_;
    UniqueFd event_;
    mutable std::mutex mutex_;  // guards everything below except connections_ and posted_
    std::map<WindowHandle, std::shared_ptr<Entry>> windows_;
    std::map<std::string, Listener> listeners_;
    std::deque<Queued> queue_;
    long dispatchThread_ = 0;
    // Touched by the dispatching thread only.
    std::deque<Connection> connections_;
    std::deque<Queued> posted_;
};

// The system action of a window without one of its own: the change of its
// table state; close destroys the window (windows.cpp).
void defaultSystemAction(WindowHandle handle, SystemCommand command);

// findWindow in runtime folder `folder`, which the caller has already
// prepared (windows.cpp).
std::optional<WindowInfo> findWindowIn(const std::string &folder, WindowHandle handle);

}  // namespace tavro::platform
