// An install runner for one test: a private TAVRO_ROOT, an installation
// source folder in it ("source/", the application folder), a host that
// records what the window would show, and scripts run phase by phase.
#pragma once

#include "install/install_runner.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include "tavrolib/c04_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::setup::test {

class RecordingInstallHost : public InstallHost {
public:
    void windowCommand(Script &, const char *name) override { window.emplace_back(name); }
    void showProgress(int32_t percent) override { progress.push_back(percent); }
    const char *versionText() override { return version.c_str(); }
    void closeWindow() override { ++closed; }

    std::vector<std::string> window;
    std::vector<int32_t> progress;
    std::string version;
    int closed = 0;
};

class InstallTest : public ::testing::Test {
protected:
    // The product every test script names first.
    static constexpr const char *kProperties = "sSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"\")\r\n";

    InstallTest() { C04_SetApplicationPathFile((root.path() + "/source/setup").c_str()); }
    ~InstallTest() override { InstallRunnerClose(runner); }

    // Opens `text` (five filler bytes added, as a script file's last five
    // bytes are no script text).
    bool open(const std::string &text)
    {
        buffer = text + "\r\n\x1a\x1a\x1a\x1a\x1a";
        return InstallRunnerOpen(runner, buffer.data(), static_cast<int64_t>(buffer.size()), 0, 0, nullptr, nullptr,
                                 &host);
    }
    // Runs the body as the function "Main" after the product's properties.
    void run(const std::string &body)
    {
        ASSERT_TRUE(open("#function(Main)\r\n" + std::string(kProperties) + body + "\r\nreturn()"));
        ASSERT_EQ(InstallRunnerRun(runner, "Main"), 1);
    }
    int32_t i(const char *name) { return runner.script().getInt(name); }
    std::string s(const char *name)
    {
        const char *text = runner.script().getStr(name);
        return text ? text : "<none>";
    }
    std::string path(const std::string &relative) const { return root.path() + "/" + relative; }
    std::string source(const std::string &relative) const { return path("source/" + relative); }
    // The installed product's folder (the path system's kind 1).
    std::string app(const std::string &relative = "") const { return path("opt/TAVRO/demo/" + relative); }
    std::string installLog() const { return tavro::test::readFile(app("install.log")); }

    tavro::test::TempRoot root;
    RecordingInstallHost host;
    InstallRunner runner;
    std::string buffer;
};

}  // namespace tavro::setup::test
