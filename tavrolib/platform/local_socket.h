// Unix-domain sequenced-packet sockets between the processes of one user:
// each window-owning process listens on one, and every message is one
// connection carrying one packet each way. Nothing here ever blocks.
#pragma once

#include "platform/unique_fd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace tavro::platform {

// Listens at `path`, replacing a socket file left there. Only the owner may
// connect. Invalid when the path does not fit a socket address or binding fails.
UniqueFd listenLocal(const std::string &path);

// Connects to the listener at `path`. Invalid when nobody listens there or
// its queue of waiting connections is full.
UniqueFd connectLocal(const std::string &path);

// Takes one waiting connection; invalid when none waits.
UniqueFd acceptLocal(int listener);

// The user id of the process at the other end of a connection.
std::optional<uid_t> peerUser(int fd);

// Whether a process of user `peer` may exchange messages with this process:
// only one of our own user may.
bool peerAllowed(std::optional<uid_t> peer);

// Sends `packet` whole; false when it could not go at once.
bool sendPacket(int fd, std::span<const uint8_t> packet);

enum class PacketRead {
    Packet,      // exactly out.size() bytes arrived
    NotYet,      // nothing has arrived yet
    Closed,      // the other end closed without sending
    WrongSize,   // a packet of another size arrived and was dropped
};

// Reads one packet that must be exactly `out.size()` bytes long.
PacketRead receivePacket(int fd, std::span<uint8_t> out);

}  // namespace tavro::platform
