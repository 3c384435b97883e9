// The Qt adapter: a widget in the window table, system commands acting on
// it, and messages dispatched by the Qt event loop.
#include "panels/qt_application.h"
#include "panels/qt_window.h"
#include "platform/window_messages.h"
#include "support/temp_root.h"
#include "windows/test_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace tavro::platform;
using tavro::panels::QtWindow;

class QtWindowTest : public ::testing::Test {
protected:
    // Looks the handle up in the platform's window table; the result is empty once the window is
    // gone.
    std::optional<WindowInfo> info(WindowHandle h) { return findWindow(h); }
    // Sends a system command message with the command in the first parameter. The checks right
    // after it rely on the command having acted before sendMessage returns.
    void command(WindowHandle h, SystemCommand c) { sendMessage(h, {kSystemCommandMessage, static_cast<uint64_t>(c), 0}); }

    tavro::test::TempRoot root;
};

TEST_F(QtWindowTest, TheTableFollowsTheWidget)
{
    auto *widget = new QWidget;
    widget->setWindowTitle(QString::fromUtf8("Čas"));
    // Wrapping the widget adds it to the window table under the given class name. A zero handle
    // means that failed, and error() says why.
    auto *window = new QtWindow(widget, "TAVRO.QtTest");
    WindowHandle h = window->handle();
    ASSERT_NE(h, 0u) << describe(window->error());
    ASSERT_TRUE(info(h));
    EXPECT_EQ(info(h)->className, "TAVRO.QtTest");
    // The UTF-8 Č becomes a single byte.
    EXPECT_EQ(info(h)->title, "\xC8" "as");  // the library's code page
    EXPECT_EQ(info(h)->state, 0u);

    widget->show();
    // Showing the widget updates the stored state with no call into the table.
    EXPECT_EQ(info(h)->state, kWindowVisible);
    widget->setWindowTitle("Second title");
    EXPECT_EQ(info(h)->title, "Second title");

    struct Step {
        SystemCommand command;
        bool (QWidget::*check)() const;
        bool expected;
        uint32_t state;
    };
    const Step steps[] = {
        {SystemCommand::Minimise, &QWidget::isMinimized, true, kWindowVisible | kWindowMinimised},
        {SystemCommand::Restore, &QWidget::isMinimized, false, kWindowVisible},
        {SystemCommand::Maximise, &QWidget::isMaximized, true, kWindowVisible | kWindowMaximised},
        {SystemCommand::Restore, &QWidget::isMaximized, false, kWindowVisible},
        {SystemCommand::Hide, &QWidget::isVisible, false, 0},
        {SystemCommand::Show, &QWidget::isVisible, true, kWindowVisible},
    };
    // The commands are applied in turn, so each step starts from the state the one before left.
    for (const Step &s : steps) {
        command(h, s.command);
        EXPECT_EQ((widget->*s.check)(), s.expected) << static_cast<int>(s.command);
        EXPECT_EQ(info(h)->state, s.state) << static_cast<int>(s.command);
    }

    // Close only hides the widget; the table entry stays until the widget is deleted.
    command(h, SystemCommand::Close);
    EXPECT_FALSE(widget->isVisible());
    delete widget;
    EXPECT_FALSE(info(h));
}

TEST_F(QtWindowTest, TheEventLoopDispatchesMessages)
{
    QWidget widget;
    QtWindow *window = new QtWindow(&widget, "TAVRO.QtLoop");
    ASSERT_NE(window->handle(), 0u);
    std::vector<Message> received;
    window->setMessageHandler([&](WindowHandle, const Message &m) -> std::optional<int64_t> {
        received.push_back(m);
        return 0;
    });

    // The message is posted from another thread. qWaitFor runs the event loop until the handler
    // has seen it, for up to 10 s.
    std::thread([h = window->handle()] { postMessage(h, {kFirstProgramMessage, 7, 0}); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 10000));

    // From another program: it answers a ping with a posted pong.
    tavro::test::TestWindowProcess other("--pump", "QtPeer");
    ASSERT_NE(other.window(), 0u);
    // Registered message numbers are looked up by name, so both programs agree on the numbers for
    // ping and pong.
    ASSERT_TRUE(postMessage(other.window(), {registerWindowMessage("tavro_test_ping"), window->handle(), 0}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 20000));
    EXPECT_EQ(received.back().number, registerWindowMessage("tavro_test_pong"));
}

}  // namespace
