// An installation without a window: a host that writes to a stream what the
// window would show (messages, panels, labels, progress, the other window
// commands), and the window's sequence of phases run one after the other.
// Used by `setup --install` and by the tests.
#pragma once

#include "install/install_runner.h"
#include "script/console_runner.h"

#include <cstdio>
#include <string>

namespace tavro::setup {

class ConsoleInstallHost : public InstallHost {
public:
    explicit ConsoleInstallHost(std::FILE *out) : out_(out), console_(out) {}
    void messageBox(const char *text) override { console_.messageBox(text); }
    int32_t buttonPanel(const ButtonPanelRequest &request) override { return console_.buttonPanel(request); }
    // "sLoadVersionInfo" keeps the file's text as the version text, label
    // commands print "label: TEXT", every other command "window: NAME(ARGS)".
    void windowCommand(Script &script, const char *name) override;
    // "progress: N %" whenever the value changes.
    void showProgress(int32_t percent) override;
    const char *versionText() override { return version_.c_str(); }

private:
    std::FILE *out_;
    ConsoleHost console_;
    std::string version_;
    int32_t shown_ = -1;
};

// Runs "Init", "Create" and "LangChange", then "InstallControls" (with
// `uninstall` "UninstallControls") and every phase each one names in
// Str_NEXT_PHASE, as the window's OK button would, until a phase names none
// or the library's terminate flag is set. The number of phases run after
// the first; kNoFirstPhase when the first phase is missing, kChainCameBack
// when a phase named one the installation had run already (reported by the
// runner).
constexpr int32_t kNoFirstPhase = -1, kChainCameBack = -2;
int32_t RunInstallation(InstallRunner &runner, bool uninstall);

}  // namespace tavro::setup
