// A private root for the tests of module C02, the command lines that start
// tavro_testwindow, and the cleanup of every program a test started.
#pragma once

#include "platform/process.h"
#include "platform/wait.h"
#include "platform/windows.h"
#include "support/temp_root.h"
#include "tavrolib/c02_appcontrol.h"
#include "windows/test_window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavro::test {

class AppControlTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        C02_ApplSetClassTitle(nullptr, nullptr, 0);
        for (TavroProcess p : started_) {
            platform::terminateProcess(static_cast<pid_t>(p));
            platform::waitForProcessEnd(static_cast<pid_t>(p), std::chrono::seconds(10));
        }
    }

    // The command line of tavro_testwindow (or `program`) with a class and
    // the title "Title " + class.
    static std::string command(const std::string &mode, const std::string &className,
                               const std::string &extra = "", const std::string &program = testWindowProgram())
    {
        return "\"" + program + "\" " + mode + " --class " + className + " --title \"Title " + className + "\""
               + (extra.empty() ? "" : " " + extra);
    }

    // C02_ApplRun4 without the zone wait, waiting for the window; the
    // program is killed at the end of the test.
    int32_t run(const std::string &commandLine, TavroProcess &process, TavroWindow &window, int32_t wait = 4)
    {
        int32_t result = C02_ApplRun4(commandLine.c_str(), 0, &process, &window, wait, nullptr, 1);
        started_.push_back(process);
        return result;
    }

    uint32_t state(TavroWindow window)
    {
        auto w = platform::findWindow(static_cast<platform::WindowHandle>(window));
        return w ? w->state : 0xFFFFFFFF;
    }

    // Waits until `done` holds, handling this process's own messages.
    static bool eventually(const std::function<bool()> &done)
    {
        return platform::waitUntil([&] {
            platform::dispatchMessages();
            return done();
        }, std::chrono::seconds(20));
    }

    TempRoot root;
    QtRuntimeFolder qtRuntime{root.path()};
    std::vector<TavroProcess> started_;
};

}  // namespace tavro::test
