/*
 * One epoll descriptor watches an eventfd, one listening socket per attached runtime folder, and
 * the accepted connections, so whoever polls fd() learns when dispatch has work. Messages come in
 * three ways: enqueue from any thread of this process into queue_, and posted or sent frames from
 * other processes. dispatch accepts connections, reads their frames, drains queue_ under the
 * mutex, answers every sent message and, with runPosted, then runs the posted ones. Windows are
 * kept as shared Entry records, so a handler copied out of the map can run without the lock and
 * even after its window is removed.
 */
#include "platform/window_port.h"

#include "platform/system_text.h"

#include "platform/local_socket.h"
#include "platform/window_paths.h"
#include "platform/lasting.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// A connection must deliver its frame within this time; one that does not
// (a sender that stopped half-way) is dropped.
constexpr auto kConnectionPatience = std::chrono::seconds(2);
// Connections waiting for their frame at most; the oldest go first.
constexpr std::size_t kMaxConnections = 256;

std::optional<SystemCommand> systemCommandOf(uint64_t wParam)
{
    // Only a wParam inside the range from Close to Hide becomes a command; any other value is left
    // alone.
    if (wParam < static_cast<uint64_t>(SystemCommand::Close) || wParam > static_cast<uint64_t>(SystemCommand::Hide))
        return std::nullopt;
    return static_cast<SystemCommand>(wParam);
}

}  // namespace

void PendingReply::complete(std::optional<int64_t> value)
{
    std::lock_guard lock(mutex_);
    // complete_ is kept apart from value_, so an empty value (no window) can still be told from no
    // answer yet.
    complete_ = true;
    value_ = value;
    done_.notify_all();
}

SendResult PendingReply::await(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and a reply completed before await was called, which
    // returns at once.
    if (!done_.wait_until(lock, deadline, [this] { return complete_; }))
        return {SendStatus::TimedOut, 0};
    if (!value_)
        return {SendStatus::NoWindow, 0};
    return {SendStatus::Delivered, *value_};
}

WindowPort &WindowPort::instance()
{
    static Lasting<WindowPort> port;
    return *port;
}

// The eventfd is non-blocking so dispatch can read its counter even when nothing was written, and
// it is watched from the start so wake makes the epoll descriptor readable.
WindowPort::WindowPort()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)), event_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    watch(event_.get());
}

WindowPort::~WindowPort()
{
    // Socket files of the folders still attached are removed, so no stale paths remain for other
    // processes.
    for (auto &[folder, listener] : listeners_)
        ::unlink(onSystem(listener.path));
}

void WindowPort::watch(int fd)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event);
}

void WindowPort::unwatch(int fd)
{
    ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, fd, nullptr);
}

void WindowPort::wake()
{
    uint64_t one = 1;
    // The write adds 1 to the eventfd counter; its result is not checked.
    [[maybe_unused]] ssize_t n = ::write(event_.get(), &one, sizeof one);
}

bool WindowPort::attach(const std::string &folder)
{
    std::lock_guard lock(mutex_);
    // A folder that already has a listener only gets its window count raised.
    if (auto it = listeners_.find(folder); it != listeners_.end()) {
        ++it->second.windows;
        return true;
    }
    ::mkdir(onSystem(messageSocketFolder(folder)), 0700);
    std::string path = messageSocketPath(folder, ::getpid());
    UniqueFd fd = listenLocal(path);
    if (!fd.valid())
        return false;
    watch(fd.get());
    listeners_.emplace(folder, Listener{std::move(fd), path, 1});
    // The dispatch thread is fixed by the first attach that makes a listener; later attaches from
    // other threads leave it.
    if (dispatchThread_ == 0)
        dispatchThread_ = ::gettid();
    return true;
}

void WindowPort::detach(const std::string &folder)
{
    std::lock_guard lock(mutex_);
    auto it = listeners_.find(folder);
    // The listener stays until the last window of its folder detaches; an unknown folder is
    // ignored.
    if (it == listeners_.end() || --it->second.windows > 0)
        return;
    unwatch(it->second.fd.get());
    ::unlink(onSystem(it->second.path));
    listeners_.erase(it);
}

void WindowPort::addWindow(WindowHandle handle, const std::string &folder, MessageHandler handler,
                           SystemAction action)
{
    // The Entry is built before the lock is taken; a handle that is already present is replaced.
    auto e = std::make_shared<Entry>(Entry{folder, std::move(handler), std::move(action)});
    std::lock_guard lock(mutex_);
    windows_[handle] = std::move(e);
}

std::optional<std::string> WindowPort::removeWindow(WindowHandle handle)
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(handle);
    if (it == windows_.end())
        return std::nullopt;
    std::string folder = it->second->folder;
    windows_.erase(it);
    return folder;
}

// A copy of the shared pointer is returned so callers can run handlers after the lock is released.
std::shared_ptr<WindowPort::Entry> WindowPort::entry(WindowHandle handle) const
{
    std::lock_guard lock(mutex_);
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second;
}

std::optional<std::string> WindowPort::folderOf(WindowHandle handle) const
{
    auto e = entry(handle);
    return e ? std::optional<std::string>(e->folder) : std::nullopt;
}

bool WindowPort::owns(WindowHandle handle, const std::string &folder) const
{
    auto e = entry(handle);
    return e && e->folder == folder;
}

bool WindowPort::onDispatchThread() const
{
    std::lock_guard lock(mutex_);
    return dispatchThread_ == ::gettid();
}

std::optional<int64_t> WindowPort::deliver(WindowHandle handle, const Message &message)
{
    auto e = entry(handle);
    if (!e)
        return std::nullopt;
    // A handler that returns nothing leaves the message to the default handling below.
    if (e->handler)
        if (auto result = e->handler(handle, message))
            return result;
    // Unhandled messages yield 0; the system-command message additionally runs the window's system
    // action.
    if (message.number == kSystemCommandMessage)
        if (auto command = systemCommandOf(message.wParam))
            runSystemAction(handle, *command);
    return 0;
}

bool WindowPort::runSystemAction(WindowHandle handle, SystemCommand command)
{
    auto e = entry(handle);
    if (!e)
        return false;
    if (e->action)
        e->action(handle, command);
    else
        defaultSystemAction(handle, command);
    return true;
}

void WindowPort::enqueue(WindowHandle handle, const Message &message, std::shared_ptr<PendingReply> reply)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Queued{handle, message, std::move(reply), {}});
    }
    // The eventfd is written after the lock is released.
    wake();
}

void WindowPort::acceptConnections()
{
    std::lock_guard lock(mutex_);
    for (auto &[folder, listener] : listeners_) {
        for (;;) {
            // Accepting repeats until acceptLocal gives an invalid descriptor.
            UniqueFd connection = acceptLocal(listener.fd.get());
            if (!connection.valid())
                break;
            if (!peerAllowed(peerUser(connection.get())))
                continue;  // another user's process: closed unread
            watch(connection.get());
            connections_.push_back({std::move(connection), std::chrono::steady_clock::now()});
        }
    }
    // Past the cap the oldest connections are dropped, e.g. with 260 waiting the first 4 are
    // unwatched and closed.
    while (connections_.size() > kMaxConnections) {
        unwatch(connections_.front().fd.get());
        connections_.pop_front();
    }
}

// Reads the frames that have arrived, in the order the connections came in;
// a connection whose frame is still on its way stays for the next round.
void WindowPort::readConnections(std::vector<Queued> &sent)
{
    auto now = std::chrono::steady_clock::now();
    for (auto it = connections_.begin(); it != connections_.end();) {
        std::array<uint8_t, kRequestSize> frame;
        PacketRead read = receivePacket(it->fd.get(), frame);
        // Only a connection whose frame has not come yet and that is still within its patience
        // stays; every other outcome removes it.
        if (read == PacketRead::NotYet && now - it->since < kConnectionPatience) {
            ++it;
            continue;
        }
        unwatch(it->fd.get());
        // The descriptor is moved out before erasing so a sent request keeps it for the reply; any
        // other connection closes at the end of this round.
        UniqueFd connection = std::move(it->fd);
        it = connections_.erase(it);
        auto request = read == PacketRead::Packet ? decodeRequest(frame) : std::nullopt;
        if (!request)
            continue;
        // A sent request carries its connection for the answer; a posted one goes straight to
        // posted_.
        if (request->delivery == Delivery::Send)
            sent.push_back(Queued{request->target, request->message, nullptr, std::move(connection)});
        else
            posted_.push_back(Queued{request->target, request->message, nullptr, {}});
    }
}

void WindowPort::answer(Queued &item)
{
    // An empty result means deliver found no window of this process for the target.
    std::optional<int64_t> result = deliver(item.target, item.message);
    if (item.reply) {
        item.reply->complete(result);
        return;
    }
    Reply reply{result ? ReplyStatus::Handled : ReplyStatus::NoWindow, result.value_or(0)};
    sendPacket(item.connection.get(), encodeReply(reply));  // a sender that gave up is not waited for
}

void WindowPort::dispatch(bool runPosted)
{
    acceptConnections();
    std::vector<Queued> sent;
    readConnections(sent);
    uint64_t count;
    // Reading resets the eventfd counter before queue_ is drained, so an enqueue after this read
    // wakes the pump again; a failed read is ignored.
    [[maybe_unused]] ssize_t n = ::read(event_.get(), &count, sizeof count);
    {
        std::lock_guard lock(mutex_);
        // Items with a PendingReply are sends from other threads of this process and are answered
        // even in a nested dispatch(false).
        for (Queued &item : queue_) {
            if (item.reply)
                sent.push_back(std::move(item));
            else
                posted_.push_back(std::move(item));
        }
        queue_.clear();
    }
    // Handlers may send and dispatch again; every item is already ours.
    for (Queued &item : sent)
        answer(item);
    // A nested dispatch leaves posted messages for the outer pump.
    if (!runPosted)
        return;
    // The swap means posted messages added by handlers during this batch wait for the next round
    // instead of lengthening this one.
    std::deque<Queued> batch;
    batch.swap(posted_);
    for (Queued &item : batch)
        deliver(item.target, item.message);
    // The wake brings the pump back for those later messages.
    if (!posted_.empty())
        wake();
}

void WindowPort::endNestedWait()
{
    // A nested dispatch may have left posted messages from connections unrun, so the eventfd is
    // made readable again.
    if (!posted_.empty())
        wake();
}

}  // namespace tavro::platform
