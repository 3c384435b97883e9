// tavro_testwindow as the second process of a test: started, found by its
// window, and killed when the test is done with it.
#pragma once

#include "platform/process.h"
#include "platform/wait.h"
#include "platform/windows.h"
#include "support/scoped_env.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace tavro::test {

inline std::string testWindowProgram()
{
    return TAVRO_TESTWINDOW;
}

// Qt programs want a private runtime folder; in a test it lies inside the
// test's root, for the test process and the programs it starts.
class QtRuntimeFolder {
public:
    explicit QtRuntimeFolder(const std::string &root)
    {
        std::string folder = root + "/xdg-runtime";
        ::mkdir(folder.c_str(), 0700);
        env_.set("XDG_RUNTIME_DIR", folder);
    }

private:
    ScopedEnv env_;
};

class TestWindowProcess {
public:
    // Starts tavro_testwindow in `mode` ("--pump", "--qt", "--hang") and
    // waits for its first window.
    TestWindowProcess(const std::string &mode, const std::string &className, std::vector<std::string> extra = {})
    {
        std::vector<std::string> words{testWindowProgram(), mode, "--class", className, "--title", "Test " + className};
        words.insert(words.end(), extra.begin(), extra.end());
        pid_ = platform::spawnProcess(words);
        platform::waitUntil([&] {
            for (const auto &w : platform::listWindows())
                if (w.process == pid_ && w.className == className)
                    window_ = w.handle;
            return window_ != 0 || !platform::processRunning(pid_);
        }, std::chrono::seconds(20));
    }
    ~TestWindowProcess()
    {
        if (platform::processRunning(pid_))
            platform::terminateProcess(pid_);
        platform::waitForProcessEnd(pid_, std::chrono::seconds(10));
    }
    TestWindowProcess(const TestWindowProcess &) = delete;
    TestWindowProcess &operator=(const TestWindowProcess &) = delete;

    pid_t pid() const { return pid_; }
    platform::WindowHandle window() const { return window_; }

private:
    pid_t pid_ = 0;
    platform::WindowHandle window_ = 0;
};

}  // namespace tavro::test
