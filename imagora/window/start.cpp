/*
 * Prepares everything the viewer needs before its window, in a fixed order: the library's path
 * system, then the error channel, the settings folder and its default files, the single-instance
 * check, the settings and mode, and last the work folder. Every failure is reported both through
 * the library's error channel and on stderr and ends the start with an exit code; success leaves
 * `startup` filled and returns 0.
 */
#include "window/start.h"

#include "record/ini_merge.h"
#include "record/work_folder.h"
#include "tavrolib/client.hpp"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace imagora {

using tavro::client::fromLibraryName;
using tavro::client::toLibrary;

namespace {

// The path system's program folder mode for a program of the suite.
constexpr int32_t kPathMode = 0x40000000;

void openErrorChannel(const Api &api)
{
    api.C16_ErrOpen(0);
    api.C16_ErrModeDialog(0, 0, nullptr, 1, 300, 120);
    // The unlimited log gets "A" only when /log is on the command line, otherwise a null name.
    api.C16_ErrModeLogFileUnlim(api.C00_GetCmdLineParam("/log", 0) ? "A" : nullptr, 255, 1, 0);
    api.C16_ErrModeLog2FilesLimit("A", "A", 0x10000, 255, 1, 0);
    api.C16_LogProgramInfo(QDate::currentDate().toString("yyyy.MM.dd").toLatin1().constData(), "", ".");
    api.C01_SwitchToSharedNational();
}

}  // namespace

int prepareStart(const Api &api, const ProgramIdentity &program, Startup &startup)
{
    startup.program = program;
    // The path system comes first so that the logs go to the program's own
    // places, never beside the executable.
    api.C04_PS_InitPathSystem("TAVRO", program.name.c_str(), kPathMode, nullptr);
    openErrorChannel(api);

    // A null answer leaves the settings file empty, which ends the start below with code 1.
    const char *settingsFile = api.C04_PS_GetFolderFile(9, 1, 0, nullptr, nullptr, nullptr);
    startup.settingsFile = settingsFile ? fromLibraryName(settingsFile) : QString();
    const QString settingsFolder = QFileInfo(startup.settingsFile).absolutePath();
    // mkpath also creates missing parent folders; it fails only when the folder cannot be made.
    if (startup.settingsFile.isEmpty() || !QDir().mkpath(settingsFolder)) {
        const QString text = "Cannot create " + settingsFolder;
        api.C16_ErrWatch(100, toLibrary(text).constData(), 2, 1, 1, 0);
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), qPrintable(text));
        return 1;
    }

    // Default files shipped beside the program.
    const QString programFolder = QString::fromStdString(program.folder) + "/";
    const QString userFolder = settingsFolder + "/";
    const QString name = QString::fromStdString(program.name);
    const QString settingsName = QFileInfo(startup.settingsFile).fileName();
    // The settings file and the two ini files are merged from the program folder into the user
    // folder; a failed write is reported but the start goes on.
    for (const QString &file : {settingsName, name + "EdDll@u.ini", name + "EdGdt@u.ini"})
        if (!mergeDefaults(programFolder + file, userFolder + file))
            api.C16_ErrWatch(100, toLibrary("cannot write " + userFolder + file).constData(), 2, 0, 1, 0);
    // The phrase file is only copied when the user has none; an existing one is never merged.
    copyWhenMissing(programFolder + name + "EdPhr@u.dxt", userFolder + name + "EdPhr@u.dxt");

    const std::string token = instanceName(program.name);
    const char *clear = api.C00_GetCmdLineParam("/clear", 3);
    // When /clear names this program's token, the check is called with 1 and the start goes on;
    // otherwise a copy already registered under the token ends the start with code 3.
    if (clear && token == clear) {
        api.C00_ApplicationIsRunning(token.c_str(), 1);
    } else if (api.C00_ApplicationIsRunning(token.c_str(), 0)) {
        std::fprintf(stderr, "%s: another copy of the program runs\n", program.name.c_str());
        api.C16_ErrWatch(0, "Exit", 1, 0, 1, 1);
        return 3;
    }

    startup.settings = readSettings(api, startup.settingsFile);
    // Connected mode is on whenever /dex appears on the command line.
    startup.connected = api.C00_GetCmdLineParam("/dex", 3) != nullptr;

    // The work folder's base: the settings' temporary path, else the path system's folder, else
    // the system temporary folder.
    QString base = startup.settings.tempPath;
    if (base.isEmpty()) {
        const char *temporary = api.C04_PS_GetFolderFile(11, 0, 0, nullptr, nullptr, nullptr);
        base = temporary ? fromLibraryName(temporary) : QDir::tempPath();
    }
    QString error;
    startup.workFolder = prepareWorkFolder(base, QString::fromStdString(program.name), error);
    if (startup.workFolder.isEmpty()) {
        api.C16_ErrWatch(100, toLibrary(error).constData(), 2, 1, 1, 0);
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), qPrintable(error));
        return 1;
    }
    // The work folder is emptied on each start, so nothing from an earlier run is loaded as new.
    emptyFolder(startup.workFolder);
    return 0;
}

}  // namespace imagora
