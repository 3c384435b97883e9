// Module C02: starting programs, testing whether they run, closing them.
#include "core/text/ansi.h"
#include "platform/process.h"
#include "platform/wait.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c01_zone.h"
#include "workplace/appcontrol/control.h"
#include "workplace/appcontrol/command_words.h"
#include "workplace/zone/zone.h"
#include "platform/lasting.h"

#include <algorithm>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using tavro::appcontrol::processId;
using tavro::appcontrol::windowHandle;

// A program of the suite registers in zone slot 0; it is waited for this
// long, looked for this far apart.
constexpr auto kRegistrationWait = 25000ms;
constexpr auto kRegistrationStep = 250ms;
// Poll interval while waiting for a started process's first window and for a closed process to
// end.
constexpr auto kWindowPollStep = 20ms;

// The program file that the first word of a command line names.
std::string programFile(std::string_view commandLine)
{
    std::vector<std::string> words = tavro::workplace::commandWords(commandLine);
    // Empty when the line has no words; otherwise the first word is looked up by findProgram.
    return words.empty() ? std::string() : tavro::platform::findProgram(words[0]);
}

// Whether the version comments of `file` (null: the own executable) carry
// the tag '<' + tag + suffix.
bool carriesTag(const char *file, const char *tag, const char *suffix)
{
    return C00_TestAppTags(file, 0, tag, suffix) != nullptr;
}

// Whether `file` is a program of the suite that registers its window in the
// zone and holds an instance token ("dx:sdx"). The answer for the file last
// asked about is kept.
bool isZoneProgram(const std::string &file)
{
    // A one-entry cache: the file last asked about, compared ignoring letter case, and its answer,
    // so repeated questions about the same program skip reading the version comments again.
    static tavro::platform::Lasting<std::string> lastFile;
    static bool lastAnswer = false;
    if (file.empty())
        return false;
    if (!tavro::text::equalNoCase(file, *lastFile)) {
        *lastFile = file;
        lastAnswer = carriesTag(file.c_str(), "dx:", "sdx");
    }
    return lastAnswer;
}

// Waits at most `wait` until process `pid` has registered a window (it is
// ready for input) or has ended.
void waitForFirstWindow(pid_t pid, std::chrono::milliseconds wait)
{
    tavro::platform::waitUntil(
        [pid] {
            // A process that has ended stops the wait at once, so a program that quits early does
            // not hold the caller for the full time.
            if (!tavro::platform::processRunning(pid))
                return true;
            auto windows = tavro::platform::listWindows();
            return std::any_of(windows.begin(), windows.end(), [pid](const auto &w) { return w.process == pid; });
        },
        wait, kWindowPollStep);
}

// The window a program of the suite registers in zone slot 0, or 0 when it
// does not appear in time or there is no zone to register in.
TavroWindow awaitZoneRegistration()
{
    // Without a zone nothing can register, so the whole registration wait is skipped.
    if (!tavro::zone::open())
        return 0;
    TavroWindow window = 0;
    // Polls zone slot 0 every kRegistrationStep, keeping the last value read; 0 after the full
    // kRegistrationWait.
    tavro::platform::waitUntil([&window] { return (window = C01_GetRunningAppHWnd(0)) != 0; },
                               kRegistrationWait, kRegistrationStep);
    return window;
}

void handOut(TavroProcess *process, TavroWindow *window, TavroProcess p, TavroWindow w)
{
    // Either output pointer may be null; only the given ones are written.
    if (process)
        *process = p;
    if (window)
        *window = w;
}

int32_t start(const char *commandLine, int32_t flags, TavroProcess *process, TavroWindow *window,
              int32_t waitSeconds, const char *folder)
{
    // The command line is split into words with quotes removed; the first word is the program.
    std::vector<std::string> words = tavro::workplace::commandWords(tavro::text::view(commandLine));
    tavro::platform::SpawnOptions options;
    options.folder = tavro::text::view(folder);
    // A working folder also makes the process detached.
    options.detach = !options.folder.empty();
    pid_t pid = tavro::platform::spawnProcess(words, options);
    // A pid of 0 means the spawn failed: both outputs are cleared and 0 is returned.
    if (pid == 0) {
        handOut(process, window, 0, 0);
        return 0;
    }
    if (waitSeconds > 0) {
        // A sleep of half the wait time less 1.5 s comes before the polling; e.g. 5 seconds sleep
        // 1000 ms and then poll up to 5000 ms, while 3 seconds or less give no sleep.
        int64_t sleep = int64_t{waitSeconds} * 500 - 1500;
        if (sleep > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
        waitForFirstWindow(pid, std::chrono::milliseconds(int64_t{waitSeconds} * 1000));
    }
    auto byCriterion = tavro::appcontrol::windowByCriterion();
    // A class and title criterion set by C02_ApplSetClassTitle takes precedence over a window of
    // the new process; for the latter the process id is passed as the thread id as well.
    TavroWindow found = byCriterion ? *byCriterion
                                    : C02_ProcessHWnd(static_cast<uint32_t>(pid), static_cast<uint32_t>(pid));
    // With bit 0 of flags set and a program that registers in the zone, the window it registers in
    // slot 0 replaces the one found, when it appears in time.
    if ((flags & 1) && isZoneProgram(tavro::platform::findProgram(words[0])))
        if (TavroWindow registered = awaitZoneRegistration())
            found = registered;
    handOut(process, window, static_cast<TavroProcess>(pid), found);
    // The window handed out, even 0, becomes the last window.
    tavro::appcontrol::rememberLastWindow(found);
    return 1;
}

}  // namespace

TAVRO_API int32_t C02_ApplRun4(const char *commandLine, int32_t flags, TavroProcess *process,
                               TavroWindow *window, int32_t waitSeconds, const char *folder,
                               TavroBool testMode)
{
    try {
        bool running;
        if (testMode & 1) {
            // When the own executable carries the "sds" tag no program is named, so only the given
            // handles are tested; otherwise the command line's program is checked by its instance
            // token as well.
            const char *tested = carriesTag(nullptr, "sds", "") ? nullptr : commandLine;
            running = C02_ApplRunTest3(process, window, tested, 0);
        } else {
            // Bit 0 of testMode clear tests only the handles.
            running = C02_ApplRunTest(process, window);
        }
        if (running) {
            // Already running: 2 after activating the known window, 0 when no window was handed
            // in; nothing is started in either case.
            TavroWindow known = window ? *window : 0;
            if (known == 0)
                return 0;
            C02_ApplActivate(known);
            return 2;
        }
        // Returns 1 after starting, 0 when the spawn failed.
        return start(commandLine, flags, process, window, waitSeconds, folder);
    } catch (...) {
        handOut(process, window, 0, 0);
        return 0;
    }
}

TAVRO_API int32_t C02_ApplRun(const char *commandLine, TavroProcess *process, TavroWindow *window,
                              int32_t waitSeconds)
{
    // C02_ApplRun, C02_ApplRun2 and C02_ApplRun3 all run with the program test on; the first two
    // also with flags 1, which waits for zone registration.
    return C02_ApplRun4(commandLine, 1, process, window, waitSeconds, nullptr, 1);
}

TAVRO_API int32_t C02_ApplRun2(const char *commandLine, TavroProcess *process, TavroWindow *window,
                               int32_t waitSeconds, const char *folder)
{
    return C02_ApplRun4(commandLine, 1, process, window, waitSeconds, folder, 1);
}

TAVRO_API int32_t C02_ApplRun3(const char *commandLine, TavroProcess *process, TavroWindow *window,
                               int32_t waitSeconds, const char *folder, int32_t flags)
{
    return C02_ApplRun4(commandLine, flags, process, window, waitSeconds, folder, 1);
}

TAVRO_API TavroBool C02_ApplRunTest(TavroProcess *process, TavroWindow *window)
{
    try {
        TavroProcess p = process ? *process : 0;
        TavroWindow w = window ? *window : 0;
        // Running needs at least one nonzero value; a given process must still be active and a
        // given window must exist, while a zero value is not tested.
        bool running = (p != 0 || w != 0)
                       && (p == 0 || tavro::platform::processExitCode(processId(p)) == tavro::platform::kStillActive)
                       && (w == 0 || tavro::platform::windowExists(windowHandle(w)));
        if (running)
            return 1;
        // Not running: the window is dropped as last window and both outputs are zeroed.
        if (w != 0)
            tavro::appcontrol::forgetLastWindow(w);
        handOut(process, window, 0, 0);
        return 0;
    } catch (...) {
        return 0;
    }
}

TAVRO_API TavroBool C02_ApplRunTest2(TavroProcess *process, TavroWindow *window, const char *program)
{
    return C02_ApplRunTest3(process, window, program, 0);
}

TAVRO_API TavroBool C02_ApplRunTest3(TavroProcess *process, TavroWindow *window, const char *program,
                                     TavroBool release)
{
    try {
        bool releasing = release & 1;
        bool running = false;
        std::string file = programFile(tavro::text::view(program));
        // Only a program holding an instance token is asked about by token; any other program
        // leaves running false here.
        if (isZoneProgram(file)) {
            std::string token = C00_GetAppIdStr(file.c_str());
            running = releasing ? C00_ApplicationIsRunning(token.c_str(), 1) : C00_TestApplicationRunning(token.c_str());
        }
        // The handle test runs only without release and with both pointers given; its result is
        // or-ed with the token test, and it zeroes the handles when they name nothing running.
        if (!releasing && process && window)
            running = C02_ApplRunTest(process, window) || running;
        return running ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

TAVRO_API TavroBool C02_ApplClose(TavroProcess *process, TavroWindow *window, int32_t waitSeconds, TavroBool kill)
{
    try {
        // Nothing running counts as closed: 1, with the handles already zeroed by C02_ApplRunTest.
        if (!C02_ApplRunTest(process, window))
            return 1;
        TavroWindow w = window ? *window : 0;
        pid_t pid = processId(process ? *process : 0);
        // Without a process handle the process is taken from the window.
        if (pid == 0)
            pid = static_cast<pid_t>(C02_GetProcessId(w));
        if (kill & 1) {
            // Kill ends the process at once and reports success without waiting for it to end.
            tavro::platform::terminateProcess(pid);
            tavro::appcontrol::forgetLastWindow(w);
            handOut(process, window, 0, 0);
            return 1;
        }
        if (w == 0)
            w = C02_ProcessHWnd(static_cast<uint32_t>(pid), static_cast<uint32_t>(pid));
        C02_ApplActivate(w);
        // 0 when no window was found or the close command could not be posted; the handles are
        // left as they are.
        if (w == 0 || !tavro::platform::postSystemCommand(windowHandle(w), tavro::platform::SystemCommand::Close))
            return 0;
        // With no wait time, success means only that the close was posted.
        if (waitSeconds <= 0)
            return 1;
        auto wait = std::chrono::milliseconds(int64_t{waitSeconds} * 1000);
        bool ended = tavro::platform::waitUntil(
            [&] {
                // Done only when the process is no longer active and its window is gone.
                return tavro::platform::processExitCode(pid) != tavro::platform::kStillActive
                       && !tavro::platform::windowExists(windowHandle(w));
            },
            wait, kWindowPollStep);
        // After a timeout the handles are tested again: if they still name something running, 0 is
        // returned and they are kept for a later attempt; otherwise both are cleared and 1
        // returned.
        if (!ended && C02_ApplRunTest(process, window))
            return 0;
        handOut(process, window, 0, 0);
        return 1;
    } catch (...) {
        return 0;
    }
}
