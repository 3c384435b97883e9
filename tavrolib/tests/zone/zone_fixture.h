// A private root with the library started in it, the zone closed after each
// test, and the helper programs of the zone tests.
#pragma once

#include "platform/shared_memory.h"
#include "platform/wait.h"
#include "platform/windows.h"
#include "support/child_process.h"
#include "support/temp_root.h"
#include "tavrolib/c01_zone.h"
#include "tavrolib/library.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavro::test {

inline constexpr const char *kZoneName = "QDB2HLAVICKA";

class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LibraryStartStop(1), 1); }
    // Helpers stop as programs do (the end of their input); the last
    // program out leaves no segment behind.
    void TearDown() override
    {
        for (auto &child : helpers_)
            child->wait();
        helpers_.clear();
        C01_SetPostMessage(0);
        LibraryStartStop(0);
        if (window_)
            platform::destroyWindow(window_);
        EXPECT_FALSE(segmentExists());
    }

    // Opens the zone in this process; the AllocMode.
    int32_t open(int32_t size, uint8_t appId, TavroBool shared = 1, TavroBool privateCopy = 0,
                 const char *name = kZoneName)
    {
        return C01_OpenShRam(&data, size, &shared, &privateCopy, name, appId);
    }

    // A helper program, ended with the test.
    ChildProcess &helper(const std::vector<std::string> &args = {})
    {
        helpers_.push_back(std::make_unique<ChildProcess>(helperPath("tavro_zone_helper"), args));
        return *helpers_.back();
    }

    static std::string ask(ChildProcess &child, const std::string &line)
    {
        child.sendLine(line);
        return child.readLine();
    }

    // This process's main window: it becomes the creator's window. Every
    // application message it gets is kept in `received`, with the zone's
    // int 0 at that moment (the helpers count their messages there).
    platform::WindowHandle ownWindow()
    {
        window_ = platform::createWindow({"ZoneTest", "Zone test"}, [this](platform::WindowHandle,
                                                                           const platform::Message &m)
                                                                        -> std::optional<int64_t> {
                      if (m.number == C01_GetMsgIdent()) {
                          received.push_back(m);
                          logCountAtReceipt.push_back(C01_GetInt(0, 1));
                      }
                      return 0;
                  }).handle;
        return window_;
    }

    // Waits until `done` holds, handling this process's messages meanwhile.
    static bool eventually(const std::function<bool()> &done)
    {
        return platform::waitUntil([&] {
            platform::dispatchMessages();
            return done();
        }, std::chrono::seconds(20));
    }

    static bool segmentExists(const char *name = kZoneName)
    {
        return std::filesystem::exists("/dev/shm" + platform::SharedMemory::segmentName(name));
    }

    TempRoot root;
    void *data = nullptr;
    std::vector<platform::Message> received;
    std::vector<int32_t> logCountAtReceipt;

private:
    std::vector<std::unique_ptr<ChildProcess>> helpers_;
    platform::WindowHandle window_ = 0;
};

}  // namespace tavro::test
