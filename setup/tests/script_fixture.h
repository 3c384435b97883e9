// A script interpreter for one test: a private TAVRO_ROOT, the console
// variable set, a host that records what the script asks of the window, and
// scripts written into the root and loaded from there.
#pragma once

#include "script/console_runner.h"
#include "script/script.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavro::setup::test {

class RecordingHost : public ScriptHost {
public:
    void processMessages() override
    {
        ++processed;
        if (onMessages)
            onMessages();
    }
    void windowControl(int32_t code, int32_t extra) override { controls.push_back(code * 1000 + extra); }
    void messageBox(const char *text) override { messages.emplace_back(text); }
    int32_t buttonPanel(const ButtonPanelRequest &request) override
    {
        panels.push_back(request);
        panelTexts.emplace_back(std::string(request.title) + "|" + request.text);
        return 4;
    }
    int32_t selectFile(const char *folder, const char *title, const char *filter, char *out, int32_t max) override
    {
        dialogFolder = folder;
        dialogTitle = title;
        dialogFilter = filter;
        if (!window)
            return -1;
        if (chosen.empty())
            return 0;
        std::snprintf(out, static_cast<size_t>(max) + 1, "%s", chosen.c_str());
        return 1;
    }

    int processed = 0;
    std::function<void()> onMessages;
    std::vector<int32_t> controls;
    std::vector<std::string> messages;
    std::vector<ButtonPanelRequest> panels;
    std::vector<std::string> panelTexts;
    bool window = true;
    std::string chosen, dialogFolder, dialogTitle, dialogFilter;
};

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() { script.setHost(&host); }
    ~ScriptTest() override { script.close(); }

    // Opens `text` (the script text; five filler bytes are added after it,
    // as the last five bytes of a script file are no script text) with the
    // console variables.
    bool open(const std::string &text)
    {
        buffer = text + "\r\n\x1a\x1a\x1a";
        return openRaw(buffer);
    }
    bool openRaw(const std::string &raw)
    {
        buffer = raw;
        if (!script.open(buffer.data(), static_cast<int64_t>(buffer.size()), 64, 64))
            return false;
        DefineConsoleVariables(script);
        return true;
    }
    // Opens `text` and runs it from its start (or the function `function`)
    // to its end; the commands handed to the host are collected.
    void run(const std::string &text, const char *function = nullptr)
    {
        ASSERT_TRUE(open(text));
        runOpen(function);
    }
    void runOpen(const char *function = nullptr)
    {
        if (function) {
            ASSERT_TRUE(script.findFunction(function));
        }
        for (int i = 0; i < 1000; ++i) {
            const char *command = script.run();
            if (!command || !*command)
                return;
            handed.emplace_back(command);
        }
    }
    int32_t i(const char *name) const { return script.getInt(name); }
    std::string s(const char *name) const
    {
        const char *text = script.getStr(name);
        return text ? text : "<none>";
    }
    // A path in the test's root.
    std::string path(const std::string &relative) const { return root.path() + "/" + relative; }

    tavro::test::TempRoot root;
    RecordingHost host;
    Script script;
    std::string buffer;
    std::vector<std::string> handed;
};

}  // namespace tavro::setup::test
