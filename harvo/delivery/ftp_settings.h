// Where the finished report is sent: the FTP server of the service centre,
// its folder and account. They are values of the key SOFTWARE\TAVRO\harvo in
// the registry store; a value in the user's key wins over the machine's, so
// the account's password may live in the user's own settings only.
//
//   FtpServer      host name or address; empty: no delivery (the default)
//   FtpPort        number, default 21
//   FtpFolder      folder on the server, below the login folder; empty: that
//   FtpUser        account; empty: "anonymous"
//   FtpPassword    the account's password, never logged or shown
//   FtpRequireTls  1: send only over TLS; otherwise TLS when the server offers it
//   FtpTimeout     seconds without an answer before giving up, default 30
#pragma once

#include <cstdint>
#include <string>

namespace harvo {

struct FtpSettings {
    std::string server;
    uint16_t port = 21;
    std::string folder;
    std::string user;
    std::string password;
    bool requireTls = false;
    int timeoutSeconds = 30;

    bool configured() const { return !server.empty(); }
};

// The settings of the registry store.
FtpSettings ftpSettings();

}  // namespace harvo
