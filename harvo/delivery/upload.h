// Sends one file to the service centre's server with libcurl, by the
// settings' scheme (delivery/settings.h):
//
//   FTP     passive mode, binary, under the file's own name in the folder;
//           over TLS when the server offers it, or only over TLS (FTPS).
//           Sent when the server confirmed the data (226 or 250).
//   SFTP    logged in with the password or a key file; the server's host
//           key must be in the known-hosts file. Sent when the server
//           acknowledged every write and the close of the file.
//   HTTPS   PUT to https://host:port/folder/name. Sent when the server
//           answered 200, 201 or 204 after the whole body.
//
// Certificates are always verified (against the settings' CA file when one
// is set). In every case every byte of the file must have gone out; a
// dropped or unconfirmed transfer is never counted as sent. The account is
// handed to libcurl apart from the address, so neither the password nor the
// user appears in a URL or a message.
//
// The transfer runs on the caller's thread: `stage` is called as it
// advances and `poll` at least every 50 ms; when `poll` returns false the
// transfer stops. The window runs it on a thread of its own and polls its
// stop flag.
#pragma once

#include "delivery/settings.h"

#include <functional>
#include <string>

namespace harvo {

enum class SendStage { Connecting, Connected, Sending, Disconnecting };

enum class SendOutcome {
    Sent,
    ConnectionFailed,  // no session: unreachable, refused, login denied, no TLS, unknown host key, no answer
    NotSent,           // logged in, but the folder or the upload failed
};

struct SendResult {
    SendOutcome outcome = SendOutcome::ConnectionFailed;
    std::string error;  // libcurl's description of the failure, for the log
};

struct SendProgress {
    std::function<void(SendStage)> stage;
    std::function<bool()> poll;
};

SendResult uploadFile(const DeliverySettings &settings, const std::string &file, const SendProgress &progress);

// Whether this libcurl speaks the settings' scheme (SFTP needs libssh or
// libssh2 behind it).
bool schemeSupported(Scheme scheme);

}  // namespace harvo
