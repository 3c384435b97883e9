// Sending and posting window messages, and the pump of programs without Qt.
#include "platform/local_socket.h"
#include "platform/places.h"
#include "platform/window_paths.h"
#include "platform/window_port.h"
#include "platform/windows.h"

#include <cerrno>
#include <poll.h>

namespace tavro::platform {

namespace {

using Clock = std::chrono::steady_clock;

// A connection to the message socket in runtime folder `folder` of the
// process that owns `window`, checked to belong to our own user. Invalid
// when there is none.
UniqueFd connectToOwner(const std::string &folder, const WindowInfo &window)
{
    UniqueFd connection = connectLocal(messageSocketPath(folder, window.process));
    if (!connection.valid() || !peerAllowed(peerUser(connection.get())))
        return {};
    return connection;
}

int millisecondsUntil(Clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, 60'000));
}

// Waits for the reply on `connection` until `deadline`. On the main thread
// the messages sent to this process's own windows are handled meanwhile, so
// two programs that send to each other do not wait for each other.
SendResult awaitReply(int connection, Clock::time_point deadline)
{
    WindowPort &port = WindowPort::instance();
    bool nested = port.onDispatchThread();
    SendResult result{SendStatus::TimedOut, 0};
    for (;;) {
        std::array<uint8_t, kReplySize> frame;
        PacketRead read = receivePacket(connection, frame);
        if (read == PacketRead::Packet) {
            auto reply = decodeReply(frame);
            if (!reply)
                result = {SendStatus::Failed, 0};
            else if (reply->status == ReplyStatus::NoWindow)
                result = {SendStatus::NoWindow, 0};
            else
                result = {SendStatus::Delivered, reply->value};
            break;
        }
        if (read != PacketRead::NotYet) {
            result = {SendStatus::Failed, 0};
            break;
        }
        int wait = millisecondsUntil(deadline);
        if (wait == 0)
            break;
        pollfd fds[2] = {{connection, POLLIN, 0}, {port.fd(), POLLIN, 0}};
        int n = ::poll(fds, nested ? 2 : 1, wait);
        if (n < 0 && errno != EINTR) {
            result = {SendStatus::Failed, 0};
            break;
        }
        if (nested && (fds[1].revents & POLLIN))
            port.dispatch(false);
    }
    if (nested)
        port.endNestedWait();
    return result;
}

}  // namespace

SendResult sendMessage(WindowHandle target, const Message &message, std::chrono::milliseconds wait)
{
    auto deadline = Clock::now() + wait;
    WindowPort &port = WindowPort::instance();
    std::string folder = runtimeFolder();
    if (port.owns(target, folder)) {
        if (port.onDispatchThread()) {
            auto value = port.deliver(target, message);
            return value ? SendResult{SendStatus::Delivered, *value} : SendResult{SendStatus::NoWindow, 0};
        }
        auto reply = std::make_shared<PendingReply>();
        port.enqueue(target, message, reply);
        return reply->await(deadline);
    }
    auto window = findWindowIn(folder, target);
    if (!window)
        return {SendStatus::NoWindow, 0};
    UniqueFd connection = connectToOwner(folder, *window);
    if (!connection.valid() || !sendPacket(connection.get(), encodeRequest({Delivery::Send, target, message})))
        return {SendStatus::Failed, 0};
    return awaitReply(connection.get(), deadline);
}

bool postMessage(WindowHandle target, const Message &message)
{
    WindowPort &port = WindowPort::instance();
    std::string folder = runtimeFolder();
    if (port.owns(target, folder)) {
        port.enqueue(target, message, nullptr);
        return true;
    }
    auto window = findWindowIn(folder, target);
    UniqueFd connection = window ? connectToOwner(folder, *window) : UniqueFd();
    return connection.valid() && sendPacket(connection.get(), encodeRequest({Delivery::Post, target, message}));
}

bool postSystemCommand(WindowHandle target, SystemCommand command)
{
    return postMessage(target, {kSystemCommandMessage, static_cast<uint64_t>(command), 0});
}

int messageFd()
{
    return WindowPort::instance().fd();
}

void dispatchMessages()
{
    WindowPort::instance().dispatch(true);
}

}  // namespace tavro::platform
