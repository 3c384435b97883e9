/*
 * Starts the harvo_ftp_server helper as a child process with the folder, account and mode, then
 * reads the listening port the helper prints as its first output line.
 */
#include "ftp_fixture.h"

namespace harvo::test {

FtpServer::FtpServer(const std::string &folder, const std::string &user, const std::string &password,
                     const std::string &mode)
    : process_(std::make_unique<tavro::test::ChildProcess>(tavro::test::helperPath("harvo_ftp_server"),
                                                           std::vector<std::string>{folder, user, password, mode}))
{
    if (process_->started())
        port_ = std::atoi(process_->readLine().c_str());
}

}  // namespace harvo::test
