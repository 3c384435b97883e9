// Delivery of the finished report to an FTP server: a real server on a free
// local port receives it, refuses the account or the folder, drops the
// upload, stalls or talks nonsense; only a whole, confirmed upload counts as
// sent. Then the send button of the window, offscreen.
#include "ftp_fixture.h"
#include "installation_fixture.h"
#include "window_work.h"

#include "delivery/upload.h"
#include "window/form.h"
#include "support/test_files.h"

#include "tavrolib/c17_registry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace harvo::test {
namespace {

// The only account the test servers accept.
constexpr const char *kUser = "service";
constexpr const char *kPassword = "s3cret pass";

class HarvoDeliveryTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // received is the FTP root, and the report is delivered to its incoming folder; the
        // refused-folder case relies on "no/such" not existing.
        received = makeFolder("ftp");
        makeFolder("ftp/incoming");
        // Large enough to take many reads and writes on both sides.
        std::string content = "\xFF\xFE";
        // Stops once the text reaches 300000 bytes.
        for (int i = 0; content.size() < 300000; ++i)
            content += std::string("line ") + std::to_string(i) + " \x01\x80\xFF\r\n";
        // The name's parentheses and dollar signs must reach the server unchanged, since the
        // arrived file is looked up under the same name.
        report = makeFile("tmp/Harvo-2026-12-13_Dr_Novak_(petr)_$$$.html", content);
    }

    // Fills the fields directly, without parseServer; the one-second timeout keeps the stalling
    // and nonsense cases short.
    DeliverySettings settingsFor(const FtpServer &server) const
    {
        DeliverySettings settings;
        settings.server = "127.0.0.1";
        settings.port = static_cast<uint16_t>(server.port());
        settings.folder = "incoming";
        settings.user = kUser;
        settings.password = kPassword;
        settings.timeoutSeconds = 1;
        return settings;
    }

    std::string received, report;
};

TEST_F(HarvoDeliveryTest, OnlyAWholeConfirmedUploadCountsAsSent)
{
    struct Case {
        const char *name;
        const char *mode;
        std::function<void(DeliverySettings &)> change;
        SendOutcome outcome;
    };
    // mode chooses how FtpServer misbehaves: "abort" drops the upload part way and gives NotSent.
    // A stall, nonsense replies, TLS demanded but not offered, or a host name carrying a path and
    // query give ConnectionFailed.
    const Case cases[] = {
        {"sent whole", "", [](DeliverySettings &) {}, SendOutcome::Sent},
        {"wrong password", "", [](DeliverySettings &s) { s.password = "wrong"; }, SendOutcome::ConnectionFailed},
        {"refused folder", "", [](DeliverySettings &s) { s.folder = "no/such"; }, SendOutcome::NotSent},
        {"upload dropped", "abort", [](DeliverySettings &) {}, SendOutcome::NotSent},
        {"server stalls", "stall", [](DeliverySettings &) {}, SendOutcome::ConnectionFailed},
        {"server talks nonsense", "garbage", [](DeliverySettings &) {}, SendOutcome::ConnectionFailed},
        {"TLS required, not offered", "", [](DeliverySettings &s) { s.requireTls = true; }, SendOutcome::ConnectionFailed},
        {"server name with a path", "", [](DeliverySettings &s) { s.server = "127.0.0.1/x?y"; },
         SendOutcome::ConnectionFailed},
    };
    const std::string arrived = received + "incoming/Harvo-2026-12-13_Dr_Novak_(petr)_$$$.html";
    for (const Case &c : cases) {
        std::filesystem::remove(arrived);
        // A new server for each case, because its mode is fixed when it starts.
        FtpServer server(received, kUser, kPassword, c.mode);
        ASSERT_TRUE(server.started());
        DeliverySettings settings = settingsFor(server);
        c.change(settings);
        std::vector<SendStage> stages;
        int polls = 0;
        // Records each stage and counts the polls, to check the order of stages and that the
        // caller was asked during the wait.
        const SendResult result = uploadFile(settings, report,
                                            {[&](SendStage stage) { stages.push_back(stage); }, [&] {
                                                 ++polls;
                                                 return true;
                                             }});
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.error;
        // Every outcome, failures included, begins by reporting Connecting.
        ASSERT_FALSE(stages.empty()) << c.name;
        EXPECT_EQ(stages.front(), SendStage::Connecting) << c.name;
        EXPECT_EQ(result.error.find(kPassword), std::string::npos) << c.name;
        if (c.outcome == SendOutcome::Sent) {
            EXPECT_EQ(tavro::test::readFile(arrived), tavro::test::readFile(report));
            // A whole upload goes through exactly these four stages, in this order.
            EXPECT_EQ(stages, (std::vector<SendStage>{SendStage::Connecting, SendStage::Connected, SendStage::Sending,
                                                     SendStage::Disconnecting}));
            EXPECT_TRUE(result.error.empty());
        } else {
            EXPECT_FALSE(result.error.empty()) << c.name;
        }
        // Checked only for the stalling server, where the upload sits waiting on silence until the
        // timeout.
        if (std::string(c.mode) == "stall") {
            EXPECT_GT(polls, 0) << "the caller is polled while the server says nothing";
        }
    }
}

// The report goes to a full FTP server of the system's own (the Debian
// package python3-pyftpdlib), not only to the test's small one.
TEST_F(HarvoDeliveryTest, AFullFtpServerReceivesTheReport)
{
    constexpr const char *kPython = "/usr/bin/python3";
    // The check is an assertion, not a skip: without pyftpdlib this test fails.
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import pyftpdlib' 2>/dev/null"), 0)
        << "the package python3-pyftpdlib is needed (tools/install-deps.sh installs it)";
    // argv holds the root folder, user and password; the user gets full permissions on the root,
    // and binding port 0 then printing the port lets the test read it from the first line.
    const char *script =
        "import sys\n"
        "from pyftpdlib.authorizers import DummyAuthorizer\n"
        "from pyftpdlib.handlers import FTPHandler\n"
        "from pyftpdlib.servers import FTPServer\n"
        "authorizer = DummyAuthorizer()\n"
        "authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm='elradfmw')\n"
        "FTPHandler.authorizer = authorizer\n"
        "server = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
        "print(server.socket.getsockname()[1], flush=True)\n"
        "server.serve_forever()\n";
    tavro::test::ChildProcess server(kPython, {"-c", script, received, kUser, kPassword});
    ASSERT_TRUE(server.started());
    // atoi gives 0 for a line that isn't a number, which the next assertion catches.
    const int port = std::atoi(server.readLine().c_str());
    ASSERT_GT(port, 0);

    DeliverySettings settings;
    settings.server = "127.0.0.1";
    settings.port = static_cast<uint16_t>(port);
    settings.folder = "incoming";
    settings.user = kUser;
    settings.password = kPassword;
    settings.timeoutSeconds = 5;
    const SendResult sent = uploadFile(settings, report, {[](SendStage) {}, [] { return true; }});
    EXPECT_EQ(sent.outcome, SendOutcome::Sent) << sent.error;
    EXPECT_EQ(tavro::test::readFile(received + "incoming/Harvo-2026-12-13_Dr_Novak_(petr)_$$$.html"),
              tavro::test::readFile(report));

    // Same server with a wrong password: the error must not contain the password offered either.
    settings.password = "wrong";
    const SendResult refused = uploadFile(settings, report, {[](SendStage) {}, [] { return true; }});
    EXPECT_EQ(refused.outcome, SendOutcome::ConnectionFailed);
    EXPECT_EQ(refused.error.find("wrong"), std::string::npos);
    server.kill();
}

TEST_F(HarvoDeliveryTest, TheSendButtonOfTheWindow)
{
    {
        // With no server set, the window hides the send button; the scope ends this window before
        // the demo is installed.
        CollectorWindow unset({Language::English, {}, false, false});
        EXPECT_FALSE(unset.xcButtSend->isVisibleTo(&unset)) << "no server set, no send button";
    }
    installDemo();
    struct Case {
        const char *mode;
        const char *message;
    };
    // A working server and a stalling one, each paired with the exact message the window shows
    // when the upload is over.
    for (const Case &c : {Case{"", "1 files sended to FTP"}, Case{"stall", "FTP connection error..."}}) {
        FtpServer server(received, kUser, kPassword, c.mode);
        ASSERT_TRUE(server.started());
        const char *key = "SOFTWARE\\TAVRO\\harvo";
        // A bare host means FTP, with the port taken from FtpPort.
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpServer", "127.0.0.1");
        C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpPort", static_cast<uint32_t>(server.port()));
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpFolder", "incoming");
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpUser", kUser);
        // The password in the user's own settings wins over the machine's.
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpPassword", "old");
        C17_SetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, key, "FtpPassword", kPassword);
        // One second, so the stalling case ends quickly with a connection error.
        C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpTimeout", 1);

        CollectorWindow form({Language::English, {}, false, false});
        form.ChBoxSysInfo->setChecked(false);
        form.show();
        EXPECT_TRUE(form.xcButtSend->isVisible());
        // Visible but disabled until a collection has made a file to send.
        EXPECT_FALSE(form.xcButtSend->isEnabled());
        form.xcButtStart->click();
        ASSERT_TRUE(workOver(form));
        ASSERT_TRUE(form.xcButtSend->isEnabled());

        bool responsive = false;
        // A zero-delay timer fires only when the event loop runs, so responsive shows the loop
        // kept running during the upload.
        QTimer::singleShot(0, &form, [&] { responsive = true; });
        form.xcButtSend->click();
        // Checked right after the click: the button stays disabled until the upload ends.
        EXPECT_FALSE(form.xcButtSend->isEnabled()) << "no second upload while one runs";
        ASSERT_TRUE(workOver(form));
        EXPECT_EQ(form.LabelMsgs->text(), QString::fromLatin1(c.message)) << c.mode;
        EXPECT_TRUE(responsive) << "the window processed its messages during the upload";
        EXPECT_TRUE(form.xcButtSend->isEnabled());
        // The upload keeps the work file's own name in the incoming folder.
        const std::string arrived = received + "incoming/" +
                                    std::filesystem::path(form.workFile().toStdString()).filename().string();
        if (*c.mode == '\0') {
            EXPECT_EQ(tavro::test::readFile(arrived), tavro::test::readFile(form.workFile().toStdString()));
            // A picture of the window after a successful send, saved beside the test program.
            form.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/harvo-form-sent.png"));
        }
    }
}

// An upload to a server that never answers, stopped while it waits: Escape
// aborts it through the stop flag and the window stays; closing or
// destroying the window stops it and waits. No thread is left behind.
TEST_F(HarvoDeliveryTest, AWaitingUploadStopsWithEscapeOrTheWindow)
{
    installDemo();
    FtpServer server(received, kUser, kPassword, "stall");
    ASSERT_TRUE(server.started());
    const char *key = "SOFTWARE\\TAVRO\\harvo";
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpServer", "127.0.0.1");
    C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpPort", static_cast<uint32_t>(server.port()));
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpUser", kUser);
    // Far longer than the test waits: only the stop flag ends the upload.
    C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, key, "FtpTimeout", 600);

    enum class Stop { Escape, Close, Destroy };
    for (const Stop stop : {Stop::Escape, Stop::Close, Stop::Destroy}) {
        SCOPED_TRACE(static_cast<int>(stop));
        // A new window for each way of stopping, with the collection run first so there is a file
        // to send.
        auto form = std::make_unique<CollectorWindow>(FormOptions{Language::English, {}, false, false});
        form->ChBoxSysInfo->setChecked(false);
        form->show();
        form->xcButtStart->click();
        ASSERT_TRUE(workOver(*form));
        form->xcButtSend->click();
        // Waits up to 60 s for "Connecting...", so every stop hits an upload that is already
        // waiting on the server.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->LabelMsgs->text() == QStringLiteral("Connecting..."); }, 60000))
            << form->LabelMsgs->text().toStdString();
        ASSERT_TRUE(form->busy());
        switch (stop) {
        case Stop::Escape: {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Escape goes to the window as a key press; the upload must end while the window stays
            // open.
            QCoreApplication::sendEvent(form.get(), &escape);
            ASSERT_TRUE(workOver(*form));
            EXPECT_TRUE(form->isVisible()) << "Escape aborts the upload, not the window";
            EXPECT_TRUE(form->xcButtSend->isEnabled());
            break;
        }
        case Stop::Close:
            // close() must not return while the upload runs: busy() is already false right after
            // it.
            EXPECT_TRUE(form->close());
            EXPECT_FALSE(form->busy()) << "over when close() returns";
            break;
        case Stop::Destroy:
            // Destroying the window must itself stop the upload and wait for it; form is then
            // null, so the message check below is skipped.
            form.reset();
            break;
        }
        // Checked after every way of stopping, including destruction.
        EXPECT_TRUE(noWorkThread());
        if (form) {
            // After Escape or close, the stopped upload is shown as a connection error.
            EXPECT_EQ(form->LabelMsgs->text(), QStringLiteral("FTP connection error...")) << "the outcome is shown";
        }
    }
}

}  // namespace
}  // namespace harvo::test
