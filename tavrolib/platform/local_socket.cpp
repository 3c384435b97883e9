/*
 * Opens, connects and accepts nonblocking sequenced-packet Unix sockets, and sends and receives
 * single fixed-size packets on them. A listener's socket file is recreated and limited to its
 * owner, and peers are identified by the kernel-reported user id. Every call retries on EINTR and
 * otherwise returns at once.
 */
#include "platform/local_socket.h"

#include "platform/system_text.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// The copy includes the terminating zero, so a name of sizeof sun_path bytes or more is refused.
bool addressOf(const std::string &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    const std::string name = toSystem(path);
    if (name.empty() || name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return true;
}

UniqueFd packetSocket()
{
    // Sequenced packets keep message boundaries, so one recv returns one whole packet.
    return UniqueFd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

}  // namespace

UniqueFd listenLocal(const std::string &path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return {};
    UniqueFd fd = packetSocket();
    if (!fd.valid())
        return {};
    ::unlink(onSystem(path));
    // bind fails on an existing file, hence the unlink first; the chmod right after bind leaves
    // only the owner able to connect.
    if (::bind(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::chmod(onSystem(path), 0600) != 0 || ::listen(fd.get(), SOMAXCONN) != 0)
        return {};
    return fd;
}

UniqueFd connectLocal(const std::string &path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return {};
    UniqueFd fd = packetSocket();
    int rc;
    // On a nonblocking Unix socket a full backlog fails with EAGAIN instead of waiting, and only
    // EINTR is retried.
    do
        rc = fd.valid() ? ::connect(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) : -1;
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? std::move(fd) : UniqueFd();
}

UniqueFd acceptLocal(int listener)
{
    int fd;
    do
        fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}

std::optional<uid_t> peerUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // SO_PEERCRED reports the credentials the peer had when the connection was made.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool peerAllowed(std::optional<uid_t> peer)
{
    // An unknown peer (empty optional) is refused.
    return peer && *peer == ::geteuid();
}

bool sendPacket(int fd, std::span<const uint8_t> packet)
{
    ssize_t n;
    do
        n = ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    // A partial send counts as failure, and MSG_NOSIGNAL turns a closed peer into an error instead
    // of SIGPIPE.
    return n == static_cast<ssize_t>(packet.size());
}

PacketRead receivePacket(int fd, std::span<uint8_t> out)
{
    ssize_t n;
    // MSG_TRUNC makes recv report the whole packet's length, so a longer
    // packet is seen as too long instead of silently cut.
    do
        n = ::recv(fd, out.data(), out.size(), MSG_DONTWAIT | MSG_TRUNC);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? PacketRead::NotYet : PacketRead::Closed;
    if (n == 0)
        return PacketRead::Closed;
    // Example with a 32-byte buffer: a 16-byte packet gives n 16, and a 40-byte one gives n 40
    // through MSG_TRUNC; both are WrongSize.
    return static_cast<std::size_t>(n) == out.size() ? PacketRead::Packet : PacketRead::WrongSize;
}

}  // namespace tavro::platform
