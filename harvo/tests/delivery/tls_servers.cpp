/*
 * Starts the SSH and HTTPS servers of the delivery tests as child processes on loopback ports,
 * with keys made for the test. Each constructor first makes its keys or certificates, then
 * launches the server, then learns its port. SshServer picks a free port beforehand and polls
 * until sshd accepts on it; HttpsServer lets Python bind port 0 and reads the port from the
 * script's first output line. A step that fails records a skip reason and returns early, so
 * callers check skipReason() before they use port().
 */
#include "tls_servers.h"

#include "support/test_files.h"
#include "tool/system.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace harvo::test {

namespace {

namespace platform = tavro::platform;

// Binds port 0 on loopback so the kernel chooses a port, reads the number back and closes the
// socket; returns 0 if bind or getsockname fails.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// True once something accepts connections on the loopback port; used to wait for sshd to come up.
bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Text up to the first newline, or the whole text when there is none, since substr with npos reads
// to the end.
std::string firstLine(const std::string &file)
{
    const std::string text = tavro::test::readFile(file);
    return text.substr(0, text.find('\n'));
}

// Run as python3 -c with six arguments: folder, certificate, key, user, password and mode. It
// prints its port as the first line, then answers PUT: 401 for wrong authorization, and 404 when
// the path holds ".." or its folder is missing. Otherwise it writes the body and answers 201. In
// mode "drop" it reads half the body and shuts the socket without answering.
const char *kHttpsScript = R"(
import base64, http.server, os, socket, ssl, sys, urllib.parse
folder, cert, key, user, password, mode = sys.argv[1:7]
expected = 'Basic ' + base64.b64encode((user + ':' + password).encode()).decode()
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args):
        pass
    def answer(self, code):
        self.send_response(code)
        self.send_header('Content-Length', '0')
        self.end_headers()
    def do_PUT(self):
        length = int(self.headers.get('Content-Length', '0'))
        if self.headers.get('Authorization', '') != expected:
            self.close_connection = True
            return self.answer(401)
        if mode == 'drop':
            self.rfile.read(length // 2)
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True
            return
        data = self.rfile.read(length)
        path = os.path.join(folder, urllib.parse.unquote(self.path).lstrip('/'))
        if '..' in path.split('/') or not os.path.isdir(os.path.dirname(path)):
            return self.answer(404)
        with open(path, 'wb') as target:
            target.write(data)
        self.answer(201)
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

}  // namespace

bool runToEnd(const std::vector<std::string> &words)
{
    const pid_t pid = platform::spawnProcess(words);
    // Fails when the process cannot be started or is still running after two minutes; an unknown
    // exit code counts as -1, a failure.
    if (pid <= 0 || !platform::waitForProcessEnd(pid, std::chrono::minutes(2)))
        return false;
    return platform::processExitCode(pid).value_or(-1) == 0;
}

// A test authority (ca.pem) and a server certificate for 127.0.0.1 signed
// by it (server.pem, server.key) in the folder `keys`, made once.
static bool makeTestCertificates(const std::string &keys)
{
    std::filesystem::create_directories(keys);
    // An existing server.pem means the set was made earlier, so later servers reuse the same
    // authority and certificate.
    if (std::filesystem::exists(keys + "server.pem"))
        return true;
    tavro::test::writeFile(keys + "server.ext", "subjectAltName=IP:127.0.0.1\n");
    const std::vector<std::string> ecKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // Inserts the EC key options at index 2, right after "openssl req". For example
    // {"openssl","req","-x509",...} becomes
    // {"openssl","req","-newkey","ec",...,"-nodes","-x509",...}.
    auto with = [&ecKey](std::vector<std::string> words) {
        words.insert(words.begin() + 2, ecKey.begin(), ecKey.end());
        return words;
    };
    // First a self-signed authority, then a key and request for the server, then the authority
    // signs the request with the extension file; && stops at the first step that fails.
    return runToEnd(with({"openssl", "req", "-x509", "-days", "2", "-subj", "/CN=harvo test authority", "-keyout",
                          keys + "ca.key", "-out", keys + "ca.pem"})) &&
           runToEnd(with({"openssl", "req", "-subj", "/CN=127.0.0.1", "-keyout", keys + "server.key", "-out",
                          keys + "server.csr"})) &&
           runToEnd({"openssl", "x509", "-req", "-days", "2", "-in", keys + "server.csr", "-CA", keys + "ca.pem",
                     "-CAkey", keys + "ca.key", "-CAcreateserial", "-extfile", keys + "server.ext", "-out",
                     keys + "server.pem"});
}

SshServer::SshServer(const std::string &folder) : folder_(folder)
{
    constexpr const char *kSshd = "/usr/sbin/sshd";
    if (!std::filesystem::exists(kSshd)) {
        skip_ = "no /usr/sbin/sshd (the package openssh-server; tools/install-deps.sh installs it)";
        return;
    }
    // The effective user is the only login sshd allows and the one the tests connect as; if
    // getpwuid fails, user_ stays empty.
    if (const passwd *entry = getpwuid(geteuid()))
        user_ = entry->pw_name;
    std::filesystem::create_directories(folder_);
    // Three ed25519 keys with no passphrase: the server's host key, a second key used only for the
    // mismatching known-hosts file, and the client's key.
    for (const char *key : {"host_key", "other_host_key", "user_key"})
        if (!runToEnd({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "harvo test", "-f", folder_ + key})) {
            skip_ = "ssh-keygen could not make the test's keys";
            return;
        }
    port_ = freePort();
    const std::string host = "[127.0.0.1]:" + std::to_string(port_) + " ";
    tavro::test::writeFile(folder_ + "known_hosts", host + firstLine(folder_ + "host_key.pub") + "\n");
    tavro::test::writeFile(folder_ + "other_known_hosts", host + firstLine(folder_ + "other_host_key.pub") + "\n");
    tavro::test::writeFile(folder_ + "authorized_keys", firstLine(folder_ + "user_key.pub") + "\n");
    // Owner-only access on the client's private key, since ssh refuses a private key that others
    // can read.
    std::filesystem::permissions(folder_ + "user_key", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write);
    const std::string config = folder_ + "sshd_config";
    // StrictModes no lets sshd use the key files in the test folder whatever its permissions.
    // AllowUsers admits only the current user, and internal-sftp serves SFTP inside sshd itself.
    tavro::test::writeFile(config, "Port " + std::to_string(port_) +
                                       "\nListenAddress 127.0.0.1\n"
                                       "HostKey " + folder_ + "host_key\n"
                                       "PidFile " + folder_ + "sshd.pid\n"
                                       "AuthorizedKeysFile " + folder_ + "authorized_keys\n"
                                       "StrictModes no\nUsePAM no\nPasswordAuthentication yes\n"
                                       "KbdInteractiveAuthentication no\nPermitRootLogin yes\n"
                                       "AllowUsers " + user_ + "\n"
                                       "Subsystem sftp internal-sftp\nLogLevel ERROR\n");
    // sshd -t only checks the configuration and keys, so a setup sshd would refuse becomes a skip
    // instead of a long wait.
    if (!runToEnd({kSshd, "-t", "-f", config})) {
        skip_ = "sshd refuses to run here (its message is above; as root it needs the folder /run/sshd)";
        return;
    }
    // -D keeps sshd in the foreground, so pid_ is the server itself and the destructor can stop
    // it; -e sends its log to standard error.
    pid_ = platform::spawnProcess({kSshd, "-D", "-e", "-f", config});
    // Checks every 20 ms, up to 500 times (about 10 s), and stops early if sshd exits.
    for (int i = 0; i < 500 && pid_ > 0 && platform::processRunning(pid_) && !accepts(port_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // pid_ stays set on this skip as well, so the destructor still ends an sshd that started.
    if (pid_ <= 0 || !accepts(port_))
        skip_ = "sshd did not start listening";
}

SshServer::~SshServer()
{
    // Nothing to stop when no sshd was spawned, as after an early skip.
    if (pid_ <= 0)
        return;
    platform::terminateProcess(pid_);
    platform::waitForProcessEnd(pid_, std::chrono::seconds(10));
}

HttpsServer::HttpsServer(const std::string &folder, const std::string &keys, const std::string &user,
                         const std::string &password, const std::string &mode)
    : keys_(keys)
{
    if (!makeTestCertificates(keys_)) {
        skip_ = "openssl could not make the test's certificates";
        return;
    }
    // The certificate and key paths come from makeTestCertificates. If python3 doesn't start or
    // prints no number, port_ stays 0 and the skip reason is set.
    process_ = std::make_unique<tavro::test::ChildProcess>(
        "/usr/bin/python3",
        std::vector<std::string>{"-c", kHttpsScript, folder, keys_ + "server.pem", keys_ + "server.key", user,
                                 password, mode});
    if (process_->started())
        port_ = std::atoi(process_->readLine().c_str());
    if (port_ <= 0)
        skip_ = "the HTTPS test server did not start (python3 with ssl is needed)";
}

}  // namespace harvo::test
