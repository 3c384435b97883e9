// Where the finished report is sent: the service centre's server, its
// folder and account. They are values of the key SOFTWARE\TAVRO\harvo in the
// registry store; a value in the user's key wins over the machine's, so the
// account's password may live in the user's own settings only. Under both
// lie the site settings of the practice (section [harvo] of
// /etc/tavro/site.ini and site.d/, core/ini/site.h), where a technician
// sets the service centre's server once for every workstation.
//
//   FtpServer      the server as "SCHEME://host[:port][/folder]" or a plain
//                  host (FTP); empty: no delivery (the default). Schemes:
//                    ftp://    FTP, TLS when the server offers it
//                    ftps://   FTP over TLS only (AUTH TLS on the FTP port)
//                    sftp://   SFTP over SSH
//                    https://  HTTPS upload with PUT
//   FtpPort        number; default 21 (FTP, FTPS), 22 (SFTP), 443 (HTTPS)
//   FtpFolder      folder on the server; empty: the one of FtpServer, else
//                  the login folder. For SFTP a folder that starts with '/'
//                  is absolute, any other lies in the account's home.
//   FtpUser        account; empty: "anonymous" (FTP), none (HTTPS)
//   FtpPassword    the account's password (for SFTP with a key file, the
//                  key's passphrase); never logged or shown
//   SshKeyFile     SFTP: the private key to log in with instead of the
//                  password
//   SshKnownHosts  SFTP: the known-hosts file that must hold the server's
//                  host key; default ~/.ssh/known_hosts. An unknown or
//                  changed host key is refused.
//   CaFile         FTPS, HTTPS: the certificate authorities (PEM) to trust
//                  instead of the system's, for a practice's own authority
//   FtpRequireTls  1: FTP only over TLS (as ftps://)
//   FtpTimeout     seconds without an answer before giving up, default 30
//
// Certificates and host keys are always checked.
#pragma once

#include <cstdint>
#include <string>

namespace harvo {

enum class Scheme { Ftp, Sftp, Https };

struct DeliverySettings {
    Scheme scheme = Scheme::Ftp;
    std::string server;  // the host alone
    uint16_t port = 0;   // 0: the scheme's own
    std::string folder;
    std::string user;
    std::string password;
    std::string keyFile;
    std::string knownHosts;
    std::string caFile;
    bool requireTls = false;
    int timeoutSeconds = 30;

    bool configured() const { return !server.empty(); }
    uint16_t portOrDefault() const;
};

// "FTP", "SFTP" or "HTTPS" (FTP over TLS counts as FTP), for messages.
const char *schemeName(Scheme scheme);

// Reads the server setting "SCHEME://host[:port][/folder]" or a plain host
// into `settings`: scheme, host, port and folder when given. False for an
// unknown scheme or a malformed port; `settings` then names no server.
bool parseServer(const std::string &text, DeliverySettings &settings);

// The settings of the registry store.
DeliverySettings deliverySettings();

}  // namespace harvo
