// Messages between processes, with tavro_testwindow as the other program
// (a Qt window and a window pumped without Qt).
#include "platform/places.h"
#include "platform/window_messages.h"
#include "platform/window_paths.h"
#include "support/temp_root.h"
#include "windows/test_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace tavro::platform;
using namespace std::chrono_literals;
using tavro::test::TestWindowProcess;

// Parameterised fixture. Each test runs once for each mode string passed to tavro_testwindow, and
// INSTANTIATE_TEST_SUITE_P below supplies the mode strings.
class CrossProcess : public ::testing::TestWithParam<const char *> {
protected:
    void TearDown() override
    {
        // own_ stays 0 until ownWindow is called, so a test that never makes its own window
        // destroys nothing here.
        if (own_)
            destroyWindow(own_);
    }

    // A window of the test process that answers "tavro_test_sum" and keeps
    // what it is posted.
    WindowHandle ownWindow()
    {
        // A sum message is answered with wParam plus lParam, so 40 and 2 give 42. Every other
        // message is pushed onto received and answered with 0; the tests' dispatch loops poll
        // received for it.
        own_ = createWindow({"TestSide", ""}, [this](WindowHandle, const Message &m) -> std::optional<int64_t> {
                   if (m.number == sum)
                       return static_cast<int64_t>(m.wParam) + m.lParam;
                   received.push_back(m);
                   return 0;
               }).handle;
        return own_;
    }

    tavro::test::TempRoot root;
    // Members are built in declaration order, so this runtime folder is made after root exists and
    // lies inside it.
    tavro::test::QtRuntimeFolder qtRuntime{root.path()};
    // The numbers are registered by name, so the other program gets the same numbers when it
    // registers the same names.
    const uint32_t sum = registerWindowMessage("tavro_test_sum");
    const uint32_t ping = registerWindowMessage("tavro_test_ping");
    const uint32_t pong = registerWindowMessage("tavro_test_pong");
    const uint32_t ask = registerWindowMessage("tavro_test_ask");
    std::vector<Message> received;
    WindowHandle own_ = 0;
};

TEST_P(CrossProcess, SendAnswersAndPostArrives)
{
    TestWindowProcess other(GetParam(), "Answering");
    ASSERT_NE(other.window(), 0u);
    // The send returns only after the other process's window handler has answered.
    SendResult result = sendMessage(other.window(), {sum, 40, 2});
    EXPECT_EQ(result.status, SendStatus::Delivered);
    EXPECT_EQ(result.value, 42);

    WindowHandle own = ownWindow();
    // The ping carries our own window in wParam. The pong posted back arrives with the other
    // program's window in lParam.
    ASSERT_TRUE(postMessage(other.window(), {ping, own, 0}));
    // A message from another process reaches received only when this process dispatches its queue,
    // so every check of the wait pumps first.
    ASSERT_TRUE(waitUntil([&] {
        dispatchMessages();
        return !received.empty();
    }, 10s));
    EXPECT_EQ(received[0].number, pong);
    EXPECT_EQ(received[0].lParam, static_cast<int64_t>(other.window()));
}

// The other program sends back to us while we wait for its answer; our
// window answers meanwhile.
TEST_P(CrossProcess, AnswersWhileWaitingForAnAnswer)
{
    TestWindowProcess other(GetParam(), "Asking");
    ASSERT_NE(other.window(), 0u);
    WindowHandle own = ownWindow();
    // While this send waits, the other program sends to our window. The waiting send must keep
    // answering incoming messages, or each side would wait on the other. The expected 103 is what
    // the Asking mode returns.
    SendResult result = sendMessage(other.window(), {ask, own, 0}, 10s);
    EXPECT_EQ(result.status, SendStatus::Delivered);
    EXPECT_EQ(result.value, 103);
}

TEST_P(CrossProcess, CloseRequestEndsTheProgram)
{
    TestWindowProcess other(GetParam(), "Closing");
    ASSERT_NE(other.window(), 0u);
    // Close is posted, not sent, so the test never blocks on a program that ends while it handles
    // the command.
    ASSERT_TRUE(postSystemCommand(other.window(), SystemCommand::Close));
    EXPECT_TRUE(waitForProcessEnd(other.pid(), 20s));
    EXPECT_FALSE(windowExists(other.window()));
}

TEST_P(CrossProcess, AKilledProgramLeavesNoWindowBehind)
{
    TestWindowProcess other(GetParam(), "Killed", {"--children", "2"});
    ASSERT_NE(other.window(), 0u);
    // The socket path is derived from the runtime folder and the pid. Its presence shows the
    // program registered before it is killed.
    std::string socket = messageSocketPath(runtimeFolder(), other.pid());
    ASSERT_EQ(access(socket.c_str(), F_OK), 0);
    ASSERT_TRUE(terminateProcess(other.pid()));
    ASSERT_TRUE(waitForProcessEnd(other.pid(), 10s));
    // After the kill no listed window may belong to that pid. The class name of any window left
    // behind is printed.
    for (const WindowInfo &w : listWindows())
        EXPECT_NE(w.process, other.pid()) << w.className;
    EXPECT_NE(access(socket.c_str(), F_OK), 0);
    // The stale handle is reported as NoWindow within the one-second wait rather than as a
    // timeout.
    EXPECT_EQ(sendMessage(other.window(), {sum, 1, 1}, 1s).status, SendStatus::NoWindow);
}

// The name function skips the first two characters, so "--pump" names its tests "pump".
INSTANTIATE_TEST_SUITE_P(Modes, CrossProcess, ::testing::Values("--pump", "--qt"),
                         [](const auto &info) { return std::string(info.param + 2); });

TEST(HungReceiver, SendGivesUpAfterItsWaitPostDoesNotWait)
{
    tavro::test::TempRoot root;
    // Only the hang mode is tried, outside the parameterised suite. The TempRoot above is made
    // first.
    TestWindowProcess hung("--hang", "Hung");
    ASSERT_NE(hung.window(), 0u);
    Message message{registerWindowMessage("tavro_test_sum"), 1, 2};
    // The hung program never answers, so the send returns TimedOut after 300 ms. The post only
    // queues the message and succeeds at once.
    EXPECT_EQ(sendMessage(hung.window(), message, 300ms).status, SendStatus::TimedOut);
    EXPECT_TRUE(postMessage(hung.window(), message));
}

}  // namespace
