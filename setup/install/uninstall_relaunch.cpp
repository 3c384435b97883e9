/*
 * Relaunches the uninstallation from a temporary copy and hands back that copy's exit code,
 * logging and printing each failure.
 */
#include "install/uninstall_relaunch.h"

#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c02_appcontrol.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c16_errors.h"

#include <cstdio>

namespace tavro::setup {

namespace {

void logLine(const std::string &text, int32_t level) { C16_ErrWatch(0, text.c_str(), level, 0, 1, 1); }

// Logs at the serious level, prints the text in the system's encoding, and returns 1 so callers
// can return it directly as the exit code.
int fail(const std::string &text)
{
    logLine(text, C16_LEVEL_SERIOUS);
    std::fprintf(stderr, "setup: %s\n", platform::onSystem(text).c_str());
    return 1;
}

}  // namespace

std::string RelaunchCommandLine(const std::string &copy, const std::string &appFolder)
{
    // The quotes keep paths with spaces as one word: copy /tmp/setup and folder /opt/app give
    // "/tmp/setup" /uninstall /path:"/opt/app" /deldel.
    return "\"" + copy + "\" /uninstall /path:\"" + appFolder + "\" /deldel";
}

int RelaunchForUninstall(const std::string &self, const std::string &appFolder)
{
    const std::string copy = std::string(C11_GetSpecialFolders(C11_FOLDER_TEMPORARY)) + platform::baseName(self);
    // An old copy left in its place would run instead of this program.
    if (!platform::copyFile(self, copy, true))
        return fail("The program cannot be copied for the uninstallation: " + copy);
    // The manifest is copied only when it exists, and a failed copy of it is not treated as an
    // error.
    if (platform::fileStatus(self + ".manifest").exists())
        platform::copyFile(self + ".manifest", copy + ".manifest", true);
    const std::string command = RelaunchCommandLine(copy, appFolder);
    logLine("Uninstall from a copy: " + command, C16_LEVEL_ACTIVITY);
    TavroProcess process = 0;
    TavroWindow window = 0;
    if (C02_ApplRun4(command.c_str(), 0, &process, &window, 0, nullptr, 0) == 0)
        return fail("The uninstalling copy could not be started: " + command);
    const std::optional<platform::ProcessEnd> end = platform::waitForExit(static_cast<pid_t>(process));
    if (!end)
        return fail("The end of the uninstalling copy could not be waited for: " + command);
    // After a normal exit the copy is left for its own /deldel to remove; it is removed here only
    // after a signal.
    if (end->signal == 0)
        return end->exitCode;
    platform::removeFile(copy);
    platform::removeFile(copy + ".manifest");
    return fail("The uninstalling copy was ended by signal " + std::to_string(end->signal) + ": " + command);
}

}  // namespace tavro::setup
