// A small FTP server for the delivery tests: enough of RFC 959 and 2428
// (USER, PASS, PWD, CWD, TYPE, EPSV, PASV, STOR, QUIT) to receive a file on
// 127.0.0.1, one session after the other.
//
//   harvo_ftp_server FOLDER USER PASSWORD [MODE]
//
// It prints its port on the first line of its output. Only sub-folders of
// FOLDER that exist may be entered; stored files land in the current one.
// MODE makes it misbehave the way real servers do:
//   stall     accepts a connection and never answers
//   garbage   answers everything with text that is not FTP
//   abort     reads a few bytes of an upload, then drops it with 426
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string folder, user, password, mode;

int listenOn(uint16_t port, uint16_t &bound)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
        return -1;
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    bound = ntohs(address.sin_port);
    return fd;
}

void send(int fd, const std::string &line)
{
    const std::string text = line + "\r\n";
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

// One command line without CR LF; false at the end of the connection.
bool receive(int fd, std::string &line)
{
    line.clear();
    for (char c; ::read(fd, &c, 1) == 1;) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line += c;
    }
    return false;
}

// Receives one upload on the passive socket into `target`.
void store(int control, int &passive, const std::filesystem::path &target)
{
    if (passive < 0) {
        send(control, "425 Use EPSV or PASV first.");
        return;
    }
    send(control, "150 Ok to send data.");
    const int data = ::accept(passive, nullptr, nullptr);
    ::close(passive);
    passive = -1;
    std::ofstream out(target, std::ios::binary);
    char buffer[4096];
    std::size_t total = 0;
    for (ssize_t n; (n = ::read(data, buffer, sizeof buffer)) > 0;) {
        out.write(buffer, n);
        total += static_cast<std::size_t>(n);
        if (mode == "abort" && total >= 16) {
            ::close(data);
            send(control, "426 Connection closed; transfer aborted.");
            return;
        }
    }
    ::close(data);
    send(control, out ? "226 Transfer complete." : "451 Local error in processing.");
}

void session(int control)
{
    if (mode == "stall") {
        for (char c; ::read(control, &c, 1) == 1;) {
        }
        return;
    }
    if (mode == "garbage") {
        send(control, "Hello, this is not what you expect \x01\x02");
        for (std::string line; receive(control, line);)
            send(control, "?? what ??");
        return;
    }
    send(control, "220 Test server ready.");
    std::filesystem::path current = folder;
    std::string givenUser;
    bool loggedIn = false;
    int passive = -1;
    for (std::string line; receive(control, line);) {
        const std::string verb = line.substr(0, line.find(' '));
        const std::string argument = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
        if (verb == "USER") {
            givenUser = argument;
            send(control, "331 Please specify the password.");
        } else if (verb == "PASS") {
            loggedIn = givenUser == user && argument == password;
            send(control, loggedIn ? "230 Login successful." : "530 Login incorrect.");
        } else if (verb == "QUIT") {
            send(control, "221 Goodbye.");
            break;
        } else if (!loggedIn) {
            send(control, "530 Please login with USER and PASS.");
        } else if (verb == "PWD") {
            send(control, "257 \"/\" is the current directory");
        } else if (verb == "CWD") {
            const bool allowed = argument.find('/') == std::string::npos && argument != ".." &&
                                 std::filesystem::is_directory(current / argument);
            if (allowed)
                current /= argument;
            send(control, allowed ? "250 Directory successfully changed." : "550 Failed to change directory.");
        } else if (verb == "TYPE") {
            send(control, "200 Switching to Binary mode.");
        } else if (verb == "EPSV" || verb == "PASV") {
            uint16_t port = 0;
            if (passive >= 0)
                ::close(passive);
            passive = listenOn(0, port);
            if (verb == "EPSV")
                send(control, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
            else
                send(control, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                                  std::to_string(port % 256) + ")");
        } else if (verb == "STOR") {
            if (argument.empty() || argument.find('/') != std::string::npos || argument == "..")
                send(control, "553 Could not create file.");
            else
                store(control, passive, current / argument);
        } else {
            send(control, "502 Command not implemented.");
        }
    }
    if (passive >= 0)
        ::close(passive);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 1;
    // A test that dies takes its server with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 1;
    folder = argv[1];
    user = argv[2];
    password = argv[3];
    mode = argc > 4 ? argv[4] : "";
    uint16_t port = 0;
    const int server = listenOn(0, port);
    if (server < 0)
        return 1;
    std::printf("%u\n", port);
    std::fflush(stdout);
    for (;;) {
        const int control = ::accept(server, nullptr, nullptr);
        if (control < 0)
            return 1;
        session(control);
        ::close(control);
    }
}
