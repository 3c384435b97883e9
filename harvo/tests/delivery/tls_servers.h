// Servers of the delivery tests beside the FTP one, each started on a free
// local port with keys and certificates made for the test in its folder,
// never the machine's, and stopped when the object goes:
//
//   SshServer     OpenSSH's sshd with its own configuration, host key and
//                 a user key for the current user; the SFTP subsystem.
//   HttpsServer   Python's http.server behind ssl with a certificate of a
//                 test authority; accepts PUT with basic authentication.
//
// When a server cannot run here, skipReason() says why.
#pragma once

#include "support/child_process.h"

#include <memory>
#include <string>
#include <vector>

namespace harvo::test {

// Runs `words` and waits; true when it ended with 0.
bool runToEnd(const std::vector<std::string> &words);

class SshServer {
public:
    explicit SshServer(const std::string &folder);
    ~SshServer();

    const std::string &skipReason() const { return skip_; }
    int port() const { return port_; }
    const std::string &user() const { return user_; }
    // The private key of the user, and a known-hosts file holding this
    // server's host key.
    std::string userKey() const { return folder_ + "user_key"; }
    std::string knownHosts() const { return folder_ + "known_hosts"; }
    // A known-hosts file that names this server with another host key.
    std::string otherKnownHosts() const { return folder_ + "other_known_hosts"; }

private:
    std::string folder_, user_, skip_;
    int port_ = 0;
    pid_t pid_ = 0;
};

class HttpsServer {
public:
    // Receives into `folder`; `mode` "drop" reads half a body and hangs up.
    HttpsServer(const std::string &folder, const std::string &keys, const std::string &user,
                const std::string &password, const std::string &mode = {});

    const std::string &skipReason() const { return skip_; }
    int port() const { return port_; }
    // The test authority's certificate, which signed the server's.
    std::string caFile() const { return keys_ + "ca.pem"; }

private:
    std::string keys_, skip_;
    std::unique_ptr<tavro::test::ChildProcess> process_;
    int port_ = 0;
};

}  // namespace harvo::test
