// Delivery by SFTP and HTTPS to real servers started by the test on free
// local ports (tls_servers.h), and the server setting that chooses the way.
// A wrong password, an unknown host key, an untrusted certificate, a missing
// folder or a dropped transfer is reported and never counted as sent; the
// password appears in no message.
#include "tls_servers.h"
#include "report_fixture.h"

#include "delivery/upload.h"
#include "support/test_files.h"

#include "tavrolib/c17_registry.h"

#include <filesystem>
#include <functional>

namespace harvo::test {
namespace {

constexpr const char *kPassword = "s3cret pass";
// The report's name, also used to find the received copy; its parentheses and dollar signs must
// reach the server unchanged, or the Sent cases find no file.
const std::string kName = "Harvo-2026-12-13_Dr_Novak_(petr)_$$$.log";

class HarvoSecureDeliveryTest : public HarvoTest {
protected:
    void SetUp() override
    {
        std::string content = "\xFF\xFE";
        for (int i = 0; content.size() < 300000; ++i)
            content += std::string("line ") + std::to_string(i) + " \x01\x80\xFF\r\n";
        report = makeFile("tmp/" + kName, content);
        // Both ways of sending end here: the SFTP folder is this path, and the HTTPS server's root
        // "received" plus the folder "incoming" is the same place.
        received = makeFolder("received/incoming");
    }

    SendResult send(const DeliverySettings &settings)
    {
        // Ignores the stages and answers every poll with true, so the settings and the server
        // alone decide each outcome.
        return uploadFile(settings, report, {[](SendStage) {}, [] { return true; }});
    }

    // One variation of a shared setup: a label for failure messages, an edit applied to a copy of
    // the base settings, and the outcome expected.
    struct Case {
        const char *what;
        std::function<void(DeliverySettings &)> change;
        SendOutcome outcome;
    };

    // Sends by each case and checks the outcome and what arrived.
    void runCases(const DeliverySettings &base, const std::vector<Case> &cases)
    {
        const std::string arrived = received + kName;
        for (const Case &c : cases) {
            // Removing the previous case's arrival first keeps a Sent check from passing on a file
            // an earlier case left behind.
            std::filesystem::remove(arrived);
            // Each case edits its own copy, so one case's change never carries into the next.
            DeliverySettings settings = base;
            c.change(settings);
            const SendResult result = send(settings);
            EXPECT_EQ(result.outcome, c.outcome) << c.what << ": " << result.error;
            // For SFTP the "wrong password" offered is kPassword itself, so this check is where an
            // echoed password would show.
            EXPECT_EQ(result.error.find(kPassword), std::string::npos) << c.what;
            // A Sent case must deliver the whole file unchanged; every other outcome must still
            // come with an error text.
            if (c.outcome == SendOutcome::Sent)
                EXPECT_TRUE(tavro::test::readFile(arrived) == tavro::test::readFile(report)) << c.what;
            else
                EXPECT_FALSE(result.error.empty()) << c.what;
        }
    }

    std::string report, received;
};

TEST_F(HarvoSecureDeliveryTest, SftpWithKeyOrPasswordAndAKnownHostKey)
{
    // Skips rather than fails when SFTP is missing from the library or sshd cannot run here, so
    // the other tests still count.
    if (!schemeSupported(Scheme::Sftp))
        GTEST_SKIP() << "this libcurl has no SFTP (Debian's libcurl4-openssl-dev has it)";
    SshServer server(rootPath("ssh/"));
    if (!server.skipReason().empty())
        GTEST_SKIP() << server.skipReason();

    DeliverySettings base;
    // parseServer sets scheme, host and port from the URL; the folder is assigned afterwards so
    // the test's received folder is used.
    ASSERT_TRUE(parseServer("sftp://127.0.0.1:" + std::to_string(server.port()), base));
    base.folder = received;
    base.user = server.user();
    // Key login checked against a known-hosts file holding this server's key; each case below
    // breaks one of these parts.
    base.keyFile = server.userKey();
    base.knownHosts = server.knownHosts();
    base.timeoutSeconds = 10;
    // The wrong-password case also clears the key file, so the password is the only credential. A
    // host key that doesn't match, or no known-hosts file, fails the connection. A missing remote
    // folder is NotSent, unlike the connection failures.
    runCases(base, {
        {"key file, known host", [](DeliverySettings &) {}, SendOutcome::Sent},
        {"a wrong password", [](DeliverySettings &s) { s.keyFile.clear(), s.password = kPassword; },
         SendOutcome::ConnectionFailed},
        {"another host key under the server's name",
         [&](DeliverySettings &s) { s.knownHosts = server.otherKnownHosts(); }, SendOutcome::ConnectionFailed},
        {"no known-hosts file", [&](DeliverySettings &s) { s.knownHosts = rootPath("ssh/none"); },
         SendOutcome::ConnectionFailed},
        {"a folder that is not there", [&](DeliverySettings &s) { s.folder = rootPath("received/gone"); },
         SendOutcome::NotSent},
    });
}

TEST_F(HarvoSecureDeliveryTest, HttpsPutWithTheTestAuthority)
{
    // Certificates are made once in this folder by makeTestCertificates and reused by the dropping
    // server below.
    const std::string keys = rootPath("tls/");
    DeliverySettings base;
    base.user = "service";
    base.password = kPassword;
    base.folder = "incoming";
    base.timeoutSeconds = 10;
    {
        // The server accepts a PUT only with basic authentication for this user and kPassword.
        HttpsServer server(rootPath("received"), keys, base.user, kPassword);
        if (!server.skipReason().empty())
            GTEST_SKIP() << server.skipReason();
        ASSERT_TRUE(parseServer("https://127.0.0.1:" + std::to_string(server.port()), base));
        // Trusts only the test authority that signed the server's certificate; clearing it leaves
        // the system's authorities, and the test expects that case to fail to connect.
        base.caFile = server.caFile();
        runCases(base, {
            {"trusted, right password", [](DeliverySettings &) {}, SendOutcome::Sent},
            {"the system's authorities only", [](DeliverySettings &s) { s.caFile.clear(); },
             SendOutcome::ConnectionFailed},
            {"a wrong password", [](DeliverySettings &s) { s.password = "wrong"; }, SendOutcome::ConnectionFailed},
            {"a folder that is not there", [](DeliverySettings &s) { s.folder = "gone"; }, SendOutcome::NotSent},
        });
    }
    // In mode "drop" the script reads half the body and shuts the connection without an answer.
    HttpsServer dropping(rootPath("received"), keys, base.user, kPassword, "drop");
    ASSERT_TRUE(dropping.skipReason().empty()) << dropping.skipReason();
    // Keeps the trusted authority and the right password of base; only the port moves to the
    // dropping server.
    base.port = static_cast<uint16_t>(dropping.port());
    const SendResult dropped = send(base);
    // Only Sent is ruled out; which failure a cut transfer reports is left open.
    EXPECT_NE(dropped.outcome, SendOutcome::Sent) << "a transfer the server dropped";
    EXPECT_FALSE(std::filesystem::exists(received + kName));
}

TEST_F(HarvoSecureDeliveryTest, TheServerSettingChoosesTheWay)
{
    struct Case {
        const char *text;
        bool valid;
        Scheme scheme;
        std::string host, folder;
        uint16_t port;
        bool tls;
    };
    // A bare host means FTP on 21, and ftps keeps the Ftp scheme and only sets requireTls. The URL
    // path loses its leading slash to become the folder, and an IPv6 host loses its brackets. A
    // port above 65535, characters after the port or an unknown scheme makes the text invalid.
    const Case cases[] = {
        {"files.example.org", true, Scheme::Ftp, "files.example.org", "", 21, false},
        {"ftp://files.example.org:2121/in/box", true, Scheme::Ftp, "files.example.org", "in/box", 2121, false},
        {"ftps://files.example.org", true, Scheme::Ftp, "files.example.org", "", 21, true},
        {"sftp://files.example.org/upload", true, Scheme::Sftp, "files.example.org", "upload", 22, false},
        {"https://[::1]:8443/put", true, Scheme::Https, "::1", "put", 8443, false},
        {"https://files.example.org", true, Scheme::Https, "files.example.org", "", 443, false},
        {"gopher://files.example.org", false, Scheme::Ftp, "", "", 21, false},
        {"sftp://files.example.org:99999", false, Scheme::Sftp, "", "", 22, false},
        {"sftp://files.example.org:22x", false, Scheme::Sftp, "", "", 22, false},
    };
    for (const Case &c : cases) {
        DeliverySettings settings;
        EXPECT_EQ(parseServer(c.text, settings), c.valid) << c.text;
        if (!c.valid) {
            // A rejected text must leave the settings unconfigured, so a bad setting sends
            // nowhere.
            EXPECT_FALSE(settings.configured()) << c.text;
            continue;
        }
        EXPECT_EQ(settings.scheme, c.scheme) << c.text;
        EXPECT_EQ(settings.server, c.host) << c.text;
        EXPECT_EQ(settings.folder, c.folder) << c.text;
        // The explicit port, or else the scheme's default: 21, 22 or 443 in these cases.
        EXPECT_EQ(settings.portOrDefault(), c.port) << c.text;
        EXPECT_EQ(settings.requireTls, c.tls) << c.text;
    }

    // From the registry store: the separate port and folder win over the
    // server setting's, the user's values over the machine's.
    const char *key = "SOFTWARE\\TAVRO\\harvo";
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpServer", "sftp://files.example.org:2222/in");
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "SshKnownHosts", "/etc/harvo/known_hosts");
    C17_SetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, key, "SshKeyFile", "/home/petr/.ssh/id_ed25519");
    DeliverySettings read = deliverySettings();
    EXPECT_EQ(read.scheme, Scheme::Sftp);
    EXPECT_EQ(read.server, "files.example.org");
    EXPECT_EQ(read.portOrDefault(), 2222);
    EXPECT_EQ(read.folder, "in");
    // The known-hosts file comes from the machine's store and the key file from the user's, and
    // both land in one settings object.
    EXPECT_EQ(read.knownHosts, "/etc/harvo/known_hosts");
    EXPECT_EQ(read.keyFile, "/home/petr/.ssh/id_ed25519");
    // A separate FtpPort and FtpFolder override the 2222 and "in" of the URL; the folder keeps its
    // leading slash, unlike a path taken from a URL.
    C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpPort", 22);
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpFolder", "/srv/reports");
    read = deliverySettings();
    EXPECT_EQ(read.portOrDefault(), 22);
    EXPECT_EQ(read.folder, "/srv/reports");
    // The other values are still set, yet the unknown scheme alone makes the whole delivery
    // unconfigured.
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpServer", "telnet://files.example.org");
    EXPECT_FALSE(deliverySettings().configured()) << "an unknown scheme sends nowhere";
}

// A practice's technician sets the server once in the site settings; the
// machine's and the user's own values still win.
TEST_F(HarvoSecureDeliveryTest, TheSiteSettingsLieUnderTheRegistry)
{
    // The site file is the lowest layer: with no registry values, its server, TLS, port and user
    // are used.
    makeFile("etc/tavro/site.ini", "[harvo]\nFtpServer=ftps://service.example.org/in\nFtpPort=990\nFtpUser=practice\n");
    DeliverySettings read = deliverySettings();
    EXPECT_EQ(read.server, "service.example.org");
    EXPECT_TRUE(read.requireTls);
    EXPECT_EQ(read.portOrDefault(), 990);
    EXPECT_EQ(read.user, "practice");
    const char *key = "SOFTWARE\\TAVRO\\harvo";
    // The machine's server and the user's FtpUser override the site file; its FtpPort of 990 still
    // applies, even to sftp, whose default is 22.
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpServer", "sftp://files.example.org");
    C17_SetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, key, "FtpUser", "petr");
    read = deliverySettings();
    EXPECT_EQ(read.scheme, Scheme::Sftp);
    EXPECT_EQ(read.server, "files.example.org");
    EXPECT_EQ(read.portOrDefault(), 990) << "the site's port, as no registry value names one";
    EXPECT_EQ(read.user, "petr");
}

}  // namespace
}  // namespace harvo::test
