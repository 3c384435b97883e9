// An FTP server for one test: the helper program harvo_ftp_server started
// on a free local port, receiving into a folder of the test's root.
#pragma once

#include "support/child_process.h"

#include <memory>
#include <string>

namespace harvo::test {

class FtpServer {
public:
    // Starts the server for `folder` with the account `user` and `password`;
    // `mode` as the helper knows it ("" for a well-behaved server).
    FtpServer(const std::string &folder, const std::string &user, const std::string &password,
              const std::string &mode = {});

    bool started() const { return port_ > 0; }
    int port() const { return port_; }

private:
    std::unique_ptr<tavro::test::ChildProcess> process_;
    int port_ = 0;
};

}  // namespace harvo::test
