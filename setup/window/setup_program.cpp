/*
 * Starts setup as a window program and returns its exit code. It checks in a fixed order: a
 * language-file conversion ends the run at once; then the application folder is settled, the
 * script must exist, and an installed folder is refused outside uninstall mode. Only then does it
 * need a display, and the uninstall relaunch may hand the whole run to a copy. Otherwise a
 * TSetupForm runs modally, and an exception from it is logged and shown in a library panel. With
 * "/deldel" the program's own files are removed afterwards, whatever the outcome.
 */
#include "window/setup_program.h"

#include "install/uninstall_relaunch.h"
#include "script/loading.h"
#include "window/language_conversion.h"
#include "window/setup_form.h"
#include "window/setup_options.h"
#include "window/window_texts.h"

#include "command_line.h"
#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c16_errors.h"

#include <QApplication>

#include <exception>

namespace tavro::setup::window {

namespace {

void logLine(const std::string &text, int32_t level) { C16_ErrWatch(0, text.c_str(), level, 0, 1, 1); }

// Why no window runs, in the log and on standard error.
int refuse(const std::string &text)
{
    logLine(text, C16_LEVEL_WARNING);
    std::fprintf(stderr, "setup: %s\n", platform::onSystem(text).c_str());
    return 1;
}

void deleteSelf(const std::string &self)
{
    // The manifest beside the executable goes too; both are removed after the window has closed.
    platform::removeFile(self);
    platform::removeFile(self + ".manifest");
}

}  // namespace

int RunSetupProgram(int argc, char **argv)
{
    const std::string self = platform::executablePath();
    // The conversion ends the program with 0 before any options are read or any folder is checked.
    if (std::string parameter = ConversionParameter(); !parameter.empty()) {
        ConvertLanguageFile(parameter, C00_GetCmdLineParam(parameter.c_str(), 3));
        return 0;
    }
    const SetupOptions options = SetupOptions::FromCommandLine();
    // Setting the application path first makes C04_GetApplicationPath below return the folder
    // given by "/path:" or "/dbgpath:" instead of the library's own.
    if (!options.appFolder.empty())
        C04_SetApplicationPathFile((options.appFolder + platform::baseName(self)).c_str());
    const std::string appFolder = C04_GetApplicationPath();

    char script[261];
    ScriptFileName(appFolder.c_str(), script);
    if (!platform::fileStatus(script).isFile())
        return refuse(std::string("No install script: ") + script);
    // In uninstall mode the "_u.dax" check is skipped, because an installed folder is exactly what
    // an uninstallation runs in.
    if (!options.uninstall && platform::fileStatus(appFolder + "_u.dax").exists())
        return refuse("An installed folder (_u.dax): the window does not run in " + appFolder);
    // The window needs a display (or a platform named by QT_QPA_PLATFORM,
    // such as offscreen); unattended work has --install and --script.
    if (!tavro::command_line::haveDisplay())
        return tavro::command_line::noDisplay({platform::baseName(self), ""});
    // The uninstalling copy runs unattended as well.
    if (options.unattended)
        qputenv(kUnattendedVariable, "1");
    // "/path:" marks the relaunched copy, so the copy never relaunches again, and "/debug" runs
    // the uninstallation in place.
    if (options.uninstall && !options.debug && !options.pathGiven)
        return RelaunchForUninstall(self, appFolder);

    QApplication application(argc, argv);
    QApplication::setApplicationName("Setup");
    // The menu entry of the window, for docks and task bars.
    QGuiApplication::setDesktopFileName("tavro-setup");
    C04_SetApplicationTitle("Setup");
    // The code starts as failed, so an exception thrown by the window leaves the exit code at 1.
    int code = TSetupForm::kExitFailed;
    try {
        TSetupForm form(options);
        form.exec();
        // exitCode is read after exec has returned, once the window has settled its outcome.
        code = form.exitCode();
    } catch (const std::exception &error) {
        logLine(std::string("The window failed: ") + error.what(), C16_LEVEL_FATAL);
        // The window may have failed before it read its texts.
        LoadOwnTexts();
        const std::string title = panels::toLibrary(OwnTextOf(kCaption));
        const std::string text = panels::toLibrary(OwnTextOf(kWindowFailed)) + "\n" + error.what();
        // The window can no longer show anything, so the failure goes through a library panel in
        // the library's text form.
        C10_UserPanel(0, -1000, -1000, 0, 0, title.c_str(), text.c_str(), "OK", nullptr, nullptr, nullptr, 0, 16, 4);
    }
    // This runs after the window's end or its failure alike, so the program's files are removed
    // whatever the exit code.
    if (options.deldel && !options.debug && C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0) > 97)
        deleteSelf(self);
    return code;
}

}  // namespace tavro::setup::window
