// Sends one file to the service centre's FTP server with libcurl: passive
// mode, binary, under the file's own name in the settings' folder, over TLS
// when the server offers it (or only over TLS when the settings require
// it; the server's certificate is always verified).
//
// A file counts as sent only when the server confirmed the whole upload and
// every byte of the file went out. The account is handed to libcurl apart
// from the address, so neither the password nor the user appears in a URL
// or a message.
//
// The transfer runs on the caller's thread: `stage` is called as it
// advances and `poll` at least every 50 ms, so a window keeps processing
// its messages; when `poll` returns false the transfer stops.
#pragma once

#include "delivery/ftp_settings.h"

#include <functional>
#include <string>

namespace harvo {

enum class FtpStage { Connecting, Connected, Sending, Disconnecting };

enum class FtpOutcome {
    Sent,
    ConnectionFailed,  // no session: unreachable, refused, login denied, no TLS, no answer
    NotSent,           // logged in, but the folder or the upload failed
};

struct FtpResult {
    FtpOutcome outcome = FtpOutcome::ConnectionFailed;
    std::string error;  // libcurl's description of the failure, for the log
};

struct FtpProgress {
    std::function<void(FtpStage)> stage;
    std::function<bool()> poll;
};

FtpResult uploadFile(const FtpSettings &settings, const std::string &file, const FtpProgress &progress);

}  // namespace harvo
