/*
 * Drives an installation script. InstallRunnerOpen binds the host and the install values to the
 * script and stamps the run. InstallRunnerRun finds a phase function and loops the interpreter,
 * passing each command name it yields to execute, which tries the command tables, then the folder
 * commands, then the host's window. pass_ is shared between runs so that phases chained through
 * the next-phase text cannot loop; a run by name and InstallRunnerNewPass reset it. Run does
 * nothing until Open succeeds, and Close (also called by the destructor) releases the kept plug-in
 * and the script.
 */
#include "install/install_runner.h"

#include "install/install_commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c16_errors.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavro::setup {

namespace {

// Caps the commands one phase may hand over, so a function that never ends cannot keep
// InstallRunnerRun looping forever.
constexpr int64_t kHandOversMax = 20000000;

// Linear search of the families in this order with an exact, case-sensitive compare: the first
// match wins, so a name found in two tables runs the earlier family's handler.
const install::Command *findCommand(const char *name)
{
    for (auto family : {install::propertyCommands(), install::fileCommands(), install::configCommands(),
                        install::pluginCommands(), install::logCommands(), install::scopeCommands(),
                        install::uninstallerCommands(), install::sizeCommands(), install::desktopEntryCommands()})
        for (const install::Command &command : family)
            if (std::strcmp(command.name, name) == 0)
                return &command;
    return nullptr;
}

// Table commands first, then the bracketed folder commands; any other name reaches windowCommand,
// so an unknown name is never a failure here.
void execute(InstallRunner &runner, const char *name)
{
    // A function header met while running on: nothing to execute.
    if (runner.script().commandIs("#function"))
        return;
    if (const install::Command *command = findCommand(name)) {
        command->run(runner);
        return;
    }
    if (!install::runFolderCommand(runner, name))
        runner.host().windowCommand(runner.script(), name);
}

// For example, pass {"A","B"} and next "A" give "A -> B -> A".
std::string chainText(const std::vector<std::string> &pass, const std::string &next)
{
    std::string chain;
    for (const std::string &phase : pass)
        chain += phase + " -> ";
    return chain + next;
}

}  // namespace

InstallRunner::InstallRunner() { script_.setHost(host_); }

InstallRunner::~InstallRunner() { InstallRunnerClose(*this); }

void InstallRunner::setProgress(int32_t percent)
{
    progress_ = percent;
    host_->showProgress(percent);
}

// Closes the previously kept plug-in before keeping the new one, so at most one is held.
void InstallRunner::keepPlugIn(TavroPlugIn plugIn)
{
    C21_PlugInClose(keptPlugIn_);
    keptPlugIn_ = plugIn;
}

void InstallRunner::reportFailure(const char *format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates the line at 1023 characters.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    C16_ErrWatch(0, line, C16_LEVEL_SERIOUS, 0, 1, 1);
    host_->failureReported(line);
    // The log line is written only when the application folder is set and exists; earlier failures
    // reach only the error channel and the host. The save's result is not checked, so an
    // unwritable log does not lead to another report.
    const char *folder = text(Text::ExePath);
    if (!*folder || !C00_FindFileFolder(folder, 1))
        return;
    std::string entry = std::string(C00_GetCurrentTime(nullptr, 1, 4)) + " E: " + line + "\r\n";
    char log[300];
    C00_SaveFile(install::folderPath(folder, "install.log", log), entry.data(),
                 static_cast<int32_t>(entry.size()), C00_SAVE_APPEND, 0, 0, 0);
}

bool InstallRunnerOpen(InstallRunner &runner, const char *buffer, int64_t size, int32_t panelLeft, int32_t panelTop,
                       void *parent, void *owner, InstallHost *host)
{
    // Closes whatever was open first, so a runner can be reopened; on failure below it stays
    // closed.
    InstallRunnerClose(runner);
    runner.host_ = host ? host : &runner.defaultHost_;
    runner.script_.setHost(runner.host_);
    // Menu entries and shortcuts go where the installation's users see them.
    runner.script_.handOver("GetSpecialFold");
    if (!runner.script_.open(buffer, size, 64, 64))
        return false;
    // The time is divided by 100 to keep HHMM, as the header's format describes.
    std::snprintf(runner.backupName_, sizeof runner.backupName_, "%d_%d/", C00_CurrentDate(),
                  C00_CurrentTime() / 100);
    runner.panelLeft_ = panelLeft;
    runner.panelTop_ = panelTop;
    runner.parent_ = parent;
    runner.owner_ = owner;
    runner.progress_ = 0;
    runner.openedAt_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // A fresh open starts an empty pass and clears any stop request and lost-writes note.
    runner.pass_.clear();
    runner.stopRequested_ = false;
    runner.lostWrites_ = false;
    runner.open_ = true;
    runner.values_.define(runner.script_);
    return true;
}

int32_t InstallRunnerRun(InstallRunner &runner, const char *name)
{
    Script &script = runner.script();
    if (!runner.isOpen() || !script.hasFunctions() || runner.stopRequested())
        return 0;
    // Copied into a std::string because the next-phase text is emptied below.
    std::string phase = name ? name : runner.text(Text::NextPhase);
    if (phase.empty() || !script.findFunction(phase.c_str()))
        return 0;
    // Emptied before the run, so a phase that names no successor ends the chain.
    runner.text(Text::NextPhase)[0] = 0;
    // The function found: a name matches the first function it begins.
    std::string function = script.argRaw(0, nullptr);
    // For example, with pass {"A","B"}, B naming A again is reported and returns kPhaseCameBack
    // without running A.
    if (name) {
        runner.pass_.clear();
    } else if (std::find(runner.pass_.begin(), runner.pass_.end(), function) != runner.pass_.end()) {
        runner.reportFailure("The phase chain %s comes back to a phase already run; the installation stops",
                             chainText(runner.pass_, function).c_str());
        return kPhaseCameBack;
    }
    runner.pass_.push_back(function);
    for (int64_t i = 0; i < kHandOversMax; ++i) {
        const char *command = script.run();
        if (!command || !*command)
            break;
        execute(runner, command);
        // Checked after each command, so a stop requested during a copy ends the phase before its
        // next command.
        if (runner.stopRequested())
            break;
        if (C00_ApplicationTerminateFlag(-1)) {
            runner.host().closeWindow();
            break;
        }
    }
    // 1 even when the phase was cut short by a stop, the terminate flag or kHandOversMax.
    return 1;
}

void InstallRunnerNewPass(InstallRunner &runner) { runner.pass_.clear(); }

void InstallRunnerClose(InstallRunner &runner)
{
    // Runs before the open check, so a kept plug-in is released even on a closed runner.
    runner.keepPlugIn(nullptr);
    if (!runner.open_)
        return;
    runner.script_.close();
    runner.open_ = false;
}

}  // namespace tavro::setup
