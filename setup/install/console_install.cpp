/*
 * Runs an installation without a window. ConsoleInstallHost turns window requests into lines on
 * its stream and passes message boxes and button panels to a ConsoleHost. RunInstallation drives
 * the runner through the start-up phases, then through the chain of phases each one names.
 */
#include "install/console_install.h"

#include "tool/files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"

#include <cstring>

namespace tavro::setup {

void ConsoleInstallHost::windowCommand(Script &script, const char *name)
{
    if (std::strcmp(name, "sLoadVersionInfo") == 0) {
        // The file is looked up through C04_FileNameInAutoPath, and nothing is printed for it.
        version_ = platform::readWholeFile(C04_FileNameInAutoPath(script.argText(1)));
        return;
    }
    if (std::strcmp(name, "sSetLabelText") == 0 || std::strcmp(name, "sAddLabelText") == 0) {
        std::fprintf(out_, "label: %s\n", script.argText(0));
    } else if (std::strcmp(name, "ExitApplication") != 0) {
        std::fprintf(out_, "window: %s(%s)\n", name, script.argRaw(-1, nullptr));
    }
    std::fflush(out_);
}

void ConsoleInstallHost::showProgress(int32_t percent)
{
    // `shown_` starts at -1, so the first value, even 0, is printed.
    if (percent == shown_)
        return;
    shown_ = percent;
    std::fprintf(out_, "progress: %d %%\n", percent);
    std::fflush(out_);
}

int32_t RunInstallation(InstallRunner &runner, bool uninstall)
{
    // The terminate flag is checked before each start-up phase, and their results are not used.
    for (const char *name : {"Init", "Create", "LangChange"})
        if (!C00_ApplicationTerminateFlag(-1))
            InstallRunnerRun(runner, name);
    if (C00_ApplicationTerminateFlag(-1))
        return 0;
    if (!InstallRunnerRun(runner, uninstall ? "UninstallControls" : "InstallControls"))
        return kNoFirstPhase;
    int32_t phases = 0;
    while (!C00_ApplicationTerminateFlag(-1)) {
        // A null name makes the runner run the phase the previous one named. A result of 0 means
        // none was named.
        int32_t ran = InstallRunnerRun(runner, nullptr);
        if (ran == kPhaseCameBack)
            return kChainCameBack;
        if (ran == 0)
            break;
        ++phases;
    }
    return phases;
}

}  // namespace tavro::setup
