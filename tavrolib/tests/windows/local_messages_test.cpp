// Messages to windows of the own process: the queue, the main thread, the
// bounded wait, system commands, and who may talk to the message socket.
#include "platform/local_socket.h"
#include "platform/places.h"
#include "platform/wait.h"
#include "platform/window_paths.h"
#include "platform/windows.h"
#include "support/temp_root.h"

#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace tavro::platform;
using namespace std::chrono_literals;

// True when the message descriptor is readable right now. The zero timeout makes poll return
// immediately instead of blocking.
bool messagesWaiting()
{
    pollfd fd{messageFd(), POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
}

class LocalMessages : public ::testing::Test {
protected:
    // Every handle made through window() is destroyed, even one the test already destroyed. A
    // second destroy of a handle only returns false, as the first test shows.
    void TearDown() override
    {
        for (WindowHandle h : windows_)
            destroyWindow(h);
    }

    // The handle is recorded for TearDown even when creation fails and it is 0. The failure text
    // comes from describe.
    WindowHandle window(const std::string &className, MessageHandler handler = nullptr)
    {
        CreateResult created = createWindow({className, "title"}, std::move(handler));
        EXPECT_NE(created.handle, 0u) << describe(created.error);
        windows_.push_back(created.handle);
        return created.handle;
    }

    // 0xFFFFFFFF marks a window the table no longer finds. A hidden window has state 0, so 0 could
    // not serve for that.
    uint32_t state(WindowHandle h)
    {
        auto w = findWindow(h);
        return w ? w->state : 0xFFFFFFFF;
    }

    tavro::test::TempRoot root;
    std::vector<WindowHandle> windows_;
};

TEST_F(LocalMessages, SendRunsTheHandlerAtOncePostWaitsForThePump)
{
    std::vector<uint64_t> seen;
    WindowHandle h = window("Local", [&](WindowHandle, const Message &m) -> std::optional<int64_t> {
        seen.push_back(m.wParam);
        return static_cast<int64_t>(m.wParam) * 2;
    });
    // A send to a window of this process runs the handler at once, and 21 is doubled to 42.
    SendResult sent = sendMessage(h, {kFirstProgramMessage, 21, 0});
    EXPECT_EQ(sent.status, SendStatus::Delivered);
    EXPECT_EQ(sent.value, 42);

    ASSERT_TRUE(postMessage(h, {kFirstProgramMessage, 1, 0}));
    ASSERT_TRUE(postMessage(h, {kFirstProgramMessage, 2, 0}));
    // Posting only queues. Until dispatchMessages runs, the handler has seen only the send's 21.
    EXPECT_EQ(seen.size(), 1u);
    // Queued posts make the message descriptor readable. Dispatch then runs them in posting order
    // and leaves the descriptor quiet again.
    EXPECT_TRUE(messagesWaiting());
    dispatchMessages();
    EXPECT_EQ(seen, (std::vector<uint64_t>{21, 1, 2}));
    EXPECT_FALSE(messagesWaiting());

    // The first destroy succeeds and a second one fails. After that, send reports NoWindow and
    // post returns false for the old handle.
    ASSERT_TRUE(destroyWindow(h));
    EXPECT_FALSE(destroyWindow(h));
    EXPECT_EQ(sendMessage(h, {kFirstProgramMessage, 0, 0}).status, SendStatus::NoWindow);
    EXPECT_FALSE(postMessage(h, {kFirstProgramMessage, 0, 0}));
}

TEST_F(LocalMessages, OtherThreadsWaitForTheMainThreadBoundedly)
{
    WindowHandle h = window("Local", [](WindowHandle, const Message &m) -> std::optional<int64_t> {
        return m.lParam + 1;
    });
    // A send from another thread finishes only when the main thread dispatches. Its lParam of 5
    // comes back as 6.
    auto answered = std::async(std::launch::async, [h] { return sendMessage(h, {kFirstProgramMessage, 0, 5}, 10s); });
    // The main thread keeps pumping until the future is ready, for at most 10 s.
    EXPECT_TRUE(waitUntil([&] {
        dispatchMessages();
        return answered.wait_for(0ms) == std::future_status::ready;
    }, 10s));
    SendResult result = answered.get();
    EXPECT_EQ(result.status, SendStatus::Delivered);
    EXPECT_EQ(result.value, 6);

    // Nobody pumps: the sender gives up after its wait.
    auto unanswered = std::async(std::launch::async, [h] { return sendMessage(h, {kFirstProgramMessage, 0, 5}, 200ms); });
    // get blocks until the other thread's send returns TimedOut after 200 ms, since no one
    // dispatches in the meantime.
    EXPECT_EQ(unanswered.get().status, SendStatus::TimedOut);
    dispatchMessages();  // the late message finds nobody waiting
}

TEST_F(LocalMessages, SystemCommandsChangeTheWindowState)
{
    WindowHandle h = window("Plain");
    // The window has no handler. Each case sets a starting state, sends one system command to the
    // default handling and checks the resulting state.
    struct Case {
        uint32_t before;
        SystemCommand command;
        uint32_t after;
    };
    const uint32_t V = kWindowVisible, Min = kWindowMinimised, Max = kWindowMaximised;
    // Restore from minimised keeps maximised (V|Max|Min gives V|Max), and a second Restore gives
    // plain V. Hide clears every flag, including visible.
    const Case cases[] = {
        {V, SystemCommand::Minimise, V | Min},
        {V | Max | Min, SystemCommand::Restore, V | Max},
        {V | Max, SystemCommand::Restore, V},
        {V | Min, SystemCommand::Maximise, V | Max},
        {V, SystemCommand::Hide, 0},
        {0, SystemCommand::Show, V},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(setWindowState(h, c.before));
        sendMessage(h, {kSystemCommandMessage, static_cast<uint64_t>(c.command), 0});
        EXPECT_EQ(state(h), c.after) << static_cast<int>(c.command);
    }

    WindowHandle top = window("Plain");
    // The window made last lies at the front of the list. Activate must bring h there.
    ASSERT_EQ(listWindows().front().handle, top);
    sendMessage(h, {kSystemCommandMessage, static_cast<uint64_t>(SystemCommand::Activate), 0});
    EXPECT_EQ(listWindows().front().handle, h);

    // The default Close destroys the window, so TearDown's later destroy of h just fails.
    sendMessage(h, {kSystemCommandMessage, static_cast<uint64_t>(SystemCommand::Close), 0});
    EXPECT_FALSE(windowExists(h));
}

TEST_F(LocalMessages, AHandlerThatAnswersACommandKeepsTheDefaultAway)
{
    WindowHandle h = window("Own", [](WindowHandle, const Message &m) -> std::optional<int64_t> {
        // A value returned for a system command replaces the default action, so the Close below
        // leaves the window alive and the send's value is 7.
        return m.number == kSystemCommandMessage ? std::optional<int64_t>(7) : std::nullopt;
    });
    SendResult result = sendMessage(h, {kSystemCommandMessage, static_cast<uint64_t>(SystemCommand::Close), 0});
    EXPECT_EQ(result.value, 7);
    EXPECT_TRUE(windowExists(h));
    // runSystemCommand carries the action out without asking the handler.
    EXPECT_TRUE(runSystemCommand(h, SystemCommand::Minimise));
    EXPECT_EQ(state(h), kWindowVisible | kWindowMinimised);
}

TEST(PeerCheck, OnlyOurOwnUserMayTalk)
{
    // Only this process's effective uid is allowed. Any other uid and an unknown peer (nullopt)
    // are refused.
    EXPECT_TRUE(peerAllowed(geteuid()));
    EXPECT_FALSE(peerAllowed(geteuid() + 1));
    EXPECT_FALSE(peerAllowed(std::nullopt));
}

// A process of another user cannot reach the socket in the private runtime
// folder; when the folder is opened up, the port still refuses it.
TEST_F(LocalMessages, RefusesProcessesOfAnotherUser)
{
    // Running a process as another user needs root, so the test is skipped without it.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    int handled = 0;
    WindowHandle h = window("Guarded", [&](WindowHandle, const Message &) -> std::optional<int64_t> {
        ++handled;
        return 1;
    });
    std::string folder = runtimeFolder();
    std::string socket = messageSocketPath(folder, getpid());
    // A well-formed send request to the guarded window: the frame the other user's process tries
    // to deliver.
    auto frame = encodeRequest({Delivery::Send, h, {kFirstProgramMessage, 0, 0}});

    // Exit codes of the other user's process: 0 refused, 1 answered, 2 no connection.
    auto tryAsNobody = [&] {
        // The child switches to gid and uid 65534 before connecting. Exit 3 means the switch
        // itself failed.
        pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            UniqueFd c = connectLocal(socket);
            if (!c.valid())
                _exit(2);
            // A failed write counts as refused, and so does a reply that does not come within 5 s.
            if (!sendPacket(c.get(), frame))
                _exit(0);
            pollfd fd{c.get(), POLLIN, 0};
            std::array<uint8_t, kReplySize> reply;
            _exit(poll(&fd, 1, 5000) == 1 && receivePacket(c.get(), reply) == PacketRead::Packet ? 1 : 0);
        }
        int status = -1;
        // The parent dispatches while it waits. A request that got through would then be answered
        // and would not stall the child.
        waitUntil([&] {
            dispatchMessages();
            return waitpid(child, &status, WNOHANG) == child;
        }, 10s);
        // Gives -1 when the child did not exit normally or was not reaped within 10 s, since
        // status then stays -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    // With the folders private, the child cannot even connect.
    EXPECT_EQ(tryAsNobody(), 2);
    // Each folder on the way is opened up, then the socket itself, so the connection gets through.
    // The peer check must still refuse it, and the handler never runs.
    for (const std::string &path : {root.path(), root.path() + "/run", folder, messageSocketFolder(folder)})
        ASSERT_EQ(chmod(path.c_str(), 0755), 0) << path;
    ASSERT_EQ(chmod(socket.c_str(), 0666), 0);
    EXPECT_EQ(tryAsNobody(), 0);
    EXPECT_EQ(handled, 0);
}

}  // namespace
