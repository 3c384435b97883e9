// The install runner (module Instalg): the host of the script interpreter
// that runs an installation. It opens the script with the install variables
// bound to its own values, runs the script's functions by name (each one a
// phase of the installation; a phase names its successor in Str_NEXT_PHASE)
// and executes the install commands the interpreter hands over:
//
//   sSetNextPhaseFunction, sSetApplicationProperties, sGetKartexFolder,
//   sErrWatch_ACTIVITY .. sErrWatch_FATAL       (properties.cpp)
//   sGetFolderFile[KIND], sCreateFolderFile[KIND], sUninstall[KIND],
//   sUninstall[AllFolders]                      (folders.cpp)
//   sInstallFiles, sInstallFiles[nw], [arw], [nw|arw], sSuperInstall, XCopy,
//   sSetProgress                                (file_install.cpp)
//   sBackupOldFiles, sMergeIniFiles             (config_update.cpp)
//   sPlugIn, sPlugInSequencer, s29PlugInOpen, s29Str, s29PlugInClose
//                                               (plugins.cpp)
//   sWriteToLogInstall, sWriteToLogUninstall    (install_log.cpp)
//   sInstallUninstaller, sUninstallUninstaller  (uninstaller.cpp)
//   sGetSourceSize                              (source_size.cpp)
//   sSetDesktopEntryKey, sSetDesktopEntryList,
//   sSetDesktopEntryText                        (desktop_entries.cpp)
//
// Every other name (the window's, the panels' and the port settings'
// commands) goes to InstallHost::windowCommand. Failures of files, folders,
// merges and plug-ins are reported as one clear line in the error channel
// and in the install log of the application folder, and the script goes on:
// it reads the command's result.
//
// Nothing here needs Qt: the window is an InstallHost.
#pragma once

#include "install/install_values.h"
#include "script/script.h"

#include "tavrolib/c21_plugins.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavro::setup {

// What the runner asks of the window beyond the interpreter's needs.
class InstallHost : public ScriptHost {
public:
    // A command the runner does not execute itself (window, panels, port
    // settings); its arguments are the script's current statement.
    virtual void windowCommand(Script &script, const char *name) { (void)script, (void)name; }
    // Shows the progress bar at `percent` (0 to 100).
    virtual void showProgress(int32_t percent) { (void)percent; }
    // The text of the window's version label ("sLoadVersionInfo").
    virtual const char *versionText() { return ""; }
    // The library's terminate flag was set during a phase: close the window.
    virtual void closeWindow() {}
    // A file is about to be installed as `target`: show it and serve the
    // window, where the user may ask to stop (InstallRunner::requestStop).
    virtual void copying(const char *target) { (void)target; }
    // A failure the runner reported (in the error channel and the install
    // log as well): a host without a person at the window says it where
    // someone will read it.
    virtual void failureReported(const char *line) { (void)line; }
};

class InstallRunner {
public:
    InstallRunner();
    ~InstallRunner();
    InstallRunner(const InstallRunner &) = delete;
    InstallRunner &operator=(const InstallRunner &) = delete;

    Script &script() { return script_; }
    InstallHost &host() { return *host_; }
    InstallValues &values() { return values_; }
    char *text(Text which) { return values_.text(which); }
    int32_t &integer(Int which) { return values_.integer(which); }
    bool isOpen() const { return open_; }
    // When the runner was opened, in nanoseconds since 1970 (UTC).
    int64_t openedAt() const { return openedAt_; }

    // "%d_%d/" of the date (YYYYMMDD) and the time (HHMM) at open.
    const char *backupName() const { return backupName_; }
    int32_t progress() const { return progress_; }
    // Sets the current progress value and shows it.
    void setProgress(int32_t percent);
    // The window context kept at open, for the panels: the offset of the
    // panel area in the window, the control panels are placed on, the
    // window that owns them.
    int32_t panelLeft() const { return panelLeft_; }
    int32_t panelTop() const { return panelTop_; }
    void *panelParent() const { return parent_; }
    void *panelOwner() const { return owner_; }
    // The plug-in kept open by "s29PlugInOpen" (null when none).
    TavroPlugIn keptPlugIn() const { return keptPlugIn_; }
    void keepPlugIn(TavroPlugIn plugIn);

    // Stopping on the user's word: the phase that runs ends before its next
    // command, and a copy of several files before its next file (a tree
    // copy ends its tree first). Every later run does nothing until
    // clearStop clears the request (for the script's cancel phase).
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    void clearStop() { stopRequested_ = false; }

    // Reports a failed operation: level 8 in the error channel and a line
    // "<time> E: <text>" in the install log of the application folder
    // (Str_ExePath + "install.log", when that folder exists).
    void reportFailure(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // Notes that files the installation wrote did not reach the disk (each
    // reported as a failure): whatever the script makes of it, the
    // installation did not succeed. Cleared when the runner opens.
    void noteLostWrites() { lostWrites_ = true; }
    bool lostWrites() const { return lostWrites_; }

private:
    friend bool InstallRunnerOpen(InstallRunner &, const char *, int64_t, int32_t, int32_t, void *, void *,
                                  InstallHost *);
    friend void InstallRunnerClose(InstallRunner &);
    friend int32_t InstallRunnerRun(InstallRunner &, const char *);
    friend void InstallRunnerNewPass(InstallRunner &);

    Script script_;
    InstallHost defaultHost_;
    InstallHost *host_ = &defaultHost_;
    InstallValues values_;
    char backupName_[32] = {};
    int32_t progress_ = 0;
    TavroPlugIn keptPlugIn_ = nullptr;
    bool open_ = false;
    bool stopRequested_ = false;
    bool lostWrites_ = false;
    int64_t openedAt_ = 0;
    int32_t panelLeft_ = 0, panelTop_ = 0;
    void *parent_ = nullptr, *owner_ = nullptr;
    // The functions run in this pass, in their order: the one run by name
    // and those its chain of Str_NEXT_PHASE reached.
    std::vector<std::string> pass_;
};

// Opens the script `buffer` of `size` bytes (the caller's, kept until
// close) with 64 integer and 64 text variables, makes the backup sub-folder
// name, keeps the window context (panel offsets, parent control and owner
// window, for the panels) and defines the install variables with their
// initial values. False when the script cannot be opened: the runner stays
// closed. `host` null: a host without a window.
bool InstallRunnerOpen(InstallRunner &runner, const char *buffer, int64_t size, int32_t panelLeft,
                       int32_t panelTop, void *parent, void *owner, InstallHost *host);

// Runs the function `name` (null: the one Str_NEXT_PHASE names) after
// emptying Str_NEXT_PHASE. A run by name starts a pass; a run by
// Str_NEXT_PHASE continues it, and a function the pass has run already is
// not run again (the chain would never end): it is reported and the result
// is kPhaseCameBack. 1 when the function was found and run, 0 when the
// runner is closed, the script has no functions or the name is empty or
// unknown, or a stop is requested.
constexpr int32_t kPhaseCameBack = -1;
int32_t InstallRunnerRun(InstallRunner &runner, const char *name);

// Starts a new pass without running anything: a person confirmed the page,
// so the next phase may be one shown before (a page that sends the user
// back to change a value). Phases that follow each other by themselves
// stay in one pass.
void InstallRunnerNewPass(InstallRunner &runner);

// Closes the script and the kept plug-in; the runner is closed afterwards.
void InstallRunnerClose(InstallRunner &runner);

}  // namespace tavro::setup
