// General commands that start programs, act on other programs' windows,
// shut the computer down, and those that need the setup window (handed to
// the host).
#include "commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c00_windows.h"
#include "tavrolib/c02_appcontrol.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c11_shell.h"

#include "tool/system.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace tavro::setup::commands {

namespace {

void setAppRunning(Script &s)
{
    s.setIntArg(0, C00_ApplicationIsRunning(s.argText(1), s.argInt(2) != 0));
}

void isAppRunning(Script &s)
{
    s.setIntArg(0, C00_TestApplicationRunning(s.argText(1)));
}

// Sets the terminate flag; the interpreter then hands the command to the host.
void exitApplication(Script &)
{
    C00_ApplicationTerminateFlag(1);
}

void runExe(Script &s)
{
    // The result is always 1, whatever the start call returned.
    C02_ApplRun(s.argText(1), nullptr, nullptr, 0);
    s.setIntArg(0, 1);
}

bool stillRuns(TavroProcess process, TavroWindow window)
{
    // Copies are passed, so anything the test writes through its pointer stays local. The window
    // is tested only when the process handle is zero or the process test fails.
    TavroProcess p = process;
    if (p && C02_ApplRunTest(&p, nullptr))
        return true;
    TavroWindow w = window;
    return w && C02_ApplRunTest(nullptr, &w);
}

// "RunAndWait"(res, command[, minimize]): 1 when the program ended, 0 when
// the wait was abandoned (a positive interpreter state) or nothing started.
void runAndWait(Script &s)
{
    ScriptHost &host = s.host();
    // -1 marks a running wait. Code that runs while messages are pumped can set a positive state
    // to abandon it.
    s.setState(-1);
    // The setup window is minimized unless argument 2 is given and is 0.
    bool minimize = !(s.hasArg(2) && s.argInt(2) == 0);
    if (minimize)
        host.windowControl(100, 0);
    TavroProcess process = 0;
    TavroWindow window = 0;
    int32_t result = 0;
    if (C02_ApplRun4(s.argText(1), 0, &process, &window, 0, nullptr, 0) != 0) {
        for (;;) {
            host.processMessages();
            // The state is checked before the program is tested, so an abandon request wins even
            // when the program has just ended.
            if (s.state() > 0) {
                result = 0;
                break;
            }
            // 1 is set before the test so that, when the program is gone, the loop ends reporting
            // it ended.
            result = 1;
            if (!stillRuns(process, window))
                break;
            C00_DelayMs(50);
        }
    }
    // Only the -1 set above is reset; a positive state set during the wait is kept for the
    // interpreter.
    if (s.state() < 0)
        s.setState(0);
    if (minimize)
        host.windowControl(110, 0);
    host.processMessages();
    s.setIntArg(0, result);
}

void runSystemTool(Script &s)
{
    s.setIntArg(0, C00_RunSystemTool(s.argInt(1), 0, s.argInt(3)));
}

void runDocument(Script &s)
{
    s.setIntArg(0, C00_RunDocument(s.argText(1)));
}

void explore(Script &s)
{
    // When argument 2 is missing the mode defaults to 1, i.e. true.
    int32_t mode = s.hasArg(2) ? s.argInt(2) : 1;
    s.setIntArg(0, C00_ExploreFolder(s.argText(1), mode != 0));
}

constexpr int32_t kWindowsMax = 1024;

void windowsFromMask(Script &s, bool close)
{
    // At most 1024 windows are handled per call; a negative count from the enumeration is treated
    // as none found.
    TavroWindow windows[kWindowsMax];
    int32_t count = C02_ApplRunWindowsEnum2(0, s.argText(1), s.argText(2), windows, kWindowsMax, 1);
    if (count < 0)
        count = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (close) {
            // Copied because `C02_ApplClose` takes the window by pointer.
            TavroWindow window = windows[i];
            C02_ApplClose(nullptr, &window, 0, 0);
        } else {
            C02_ApplMinimize(windows[i]);
        }
    }
    s.setIntArg(0, count);
}

void minimizeWindowsFromMask(Script &s)
{
    windowsFromMask(s, false);
}

void closeWindowsFromMask(Script &s)
{
    windowsFromMask(s, true);
}

// The continuation shortcut's name: "$inst_" + Str_AppShortName, at most 50
// characters.
void shortcutName(Script &s, char *name)
{
    // `name` must hold 51 bytes: both appends are capped at 50 characters, so a long short-name is
    // cut.
    const char *shortName = s.getStr("Str_AppShortName");
    name[0] = 0;
    addString(name, "$inst_", 50, false);
    addString(name, shortName ? shortName : "", 50, false);
}

void deleteShortcut(const char *folder, const char *name)
{
    if (!folder || !*folder)
        return;
    char file[300];
    for (const char *extension : {".desktop", ".lnk"}) {
        // Folder and name are joined with nothing between them, so the folder text must already
        // end in a separator. Both extensions are tried, and only existing files are deleted.
        std::snprintf(file, sizeof file, "%s%s%s", folder, name, extension);
        if (C00_FindFileFolder(file, 0))
            C00_DeleteFiles(file, C00_DELETE_FILES, nullptr);
    }
}

// "ExitWindows"(res, mode[, program[, parameters[, phase]]])
void exitWindows(Script &s)
{
    int32_t mode = s.argInt(1);
    char name[51];
    shortcutName(s, name);
    // Mode 0 removes the shortcut from both start-up folders, clears the restart latch and returns
    // without setting a result.
    if (mode == 0) {
        deleteShortcut(startupFolder(true), name);
        deleteShortcut(startupFolder(false), name);
        s.setRestartLatch(false);
        return;
    }
    // While the latch is set, any other mode returns at once and leaves the result variable
    // unchanged.
    if (s.restartLatch())
        return;
    s.setIntArg(0, 0);
    // A continuation shortcut is written only when a program argument (argument 2) is given.
    if (s.argCount() >= 3) {
        // "*" is read as written: as a text it would name a variable.
        const char *program = s.argText(2);
        char target[261];
        // The raw, unexpanded argument is compared, so only a literal "*" selects this executable;
        // a variable holding "*" does not.
        if (std::strcmp(s.argRaw(2, nullptr), "*") == 0) {
            const char *own = C04_GetApplicationPathFileExe();
            // The library's own path is preferred, and the platform's executable path is used only
            // when that is null or empty.
            if (own && *own)
                copyMax(target, own, 260);
            else
                copyMax(target, tavro::platform::executablePath().c_str(), 260);
        } else {
            // The desktop entry quotes the target itself, so a path with a
            // blank is not put in quotes here (C00_ModifyPathName kind 3 on
            // Windows).
            copyMax(target, program, 260);
        }
        char parameters[1100];
        parameters[0] = 0;
        if (s.argCount() > 3) {
            int32_t phase = s.argInt(4);
            char language = C07_GetJazyk(nullptr);
            // A phase of 0 is written as 1, and a language code of 0 as '?'. Argument 3 is then
            // appended directly after it with no separator, capped at 1099 characters.
            std::snprintf(parameters, sizeof parameters, "/qqq /$i:%d /lang:%c", phase == 0 ? 1 : phase,
                          language ? language : '?');
            addString(parameters, s.argText(3), sizeof parameters - 1, false);
        }
        const char *description = s.getStr("Str_AppFullName");
        const char *folder = startupFolder(true);
        int32_t written = C11_CreateShortcut2(target, folder, name, "", description ? description : "",
                                              parameters[0] ? parameters : nullptr, nullptr, 0);
        // A non-zero result from writing into the common folder makes the code create the user's
        // start-up folder and write the shortcut there instead; that second attempt is not
        // checked.
        if (written != 0) {
            // The common start-up folder exists but is not writable here.
            folder = startupFolder(false);
            C00_CreateFolders(folder, 0);
            C11_CreateShortcut2(target, folder, name, "", description ? description : "",
                                parameters[0] ? parameters : nullptr, nullptr, 0);
        }
        s.setIntArg(0, 1);
    }
    // Mode 500 only manages the shortcut and keeps the result set above; any other mode replaces
    // it with the shutdown call's success.
    if (mode != 500)
        s.setIntArg(0, C00_ExitWindows(mode, 0) ? 1 : 0);
}

// ---- Commands for the setup window, handed to the host -------------------

void processMessages(Script &s)
{
    s.host().processMessages();
}

void sleepMs(Script &s)
{
    // Messages are pumped before and after the wait so the window stays responsive around it;
    // `DelayMs` does the same wait without pumping.
    s.host().processMessages();
    int32_t ms = s.argInt(0);
    // A zero or negative delay only pumps messages.
    if (ms > 0)
        C00_DelayMs(ms);
    s.host().processMessages();
}

void delayMs(Script &s)
{
    int32_t ms = s.argInt(0);
    if (ms > 0)
        C00_DelayMs(ms);
}

void beep(Script &s)
{
    s.host().beep(s.argInt(0), s.argInt(1));
}

void minimize(Script &s)
{
    s.host().windowControl(s.argInt(0) != 0 ? 100 : 110, 0);
}

void overHorizon(Script &s)
{
    s.host().windowControl(s.argInt(0) != 0 ? 101 : 110, 0);
}

void selfControl(Script &s)
{
    s.host().windowControl(s.argInt(0), s.argInt(1));
}

void showMessage(Script &s)
{
    const char *text = s.argText(0);
    if (!s.hasArg(1)) {
        s.host().messageBox(text);
        return;
    }
    char *message = s.work();
    // The text is cut 16 characters short of the work buffer's limit so the decimal number can
    // follow; an int32 takes at most 11 characters.
    copyMax(message, text, Script::kWorkMax - 16);
    char number[16];
    std::snprintf(number, sizeof number, "%d", s.argInt(1));
    addString(message, number, Script::kWorkMax, false);
    s.host().messageBox(message);
}

// The caption of argument n: null when absent.
const char *caption(Script &s, int32_t n)
{
    return s.hasArg(n) ? s.argText(n) : nullptr;
}

// "ButtonPanel"(res, title, message, button1 .. button4[, kind[, left[, top[,
// width[, height]]]]])
void buttonPanel(Script &s)
{
    ButtonPanelRequest r;
    int32_t count = s.argCount();
    r.title = s.argText(1);
    r.text = s.argText(2);
    for (int32_t i = 0; i < 4; ++i)
        r.captions[i] = caption(s, 3 + i);
    // A missing or empty first caption becomes "OK", so the panel always has at least one button.
    if (!r.captions[0] || !*r.captions[0])
        r.captions[0] = "OK";
    // The kind is read only when there are 8 to 13 arguments; the optional position and size are
    // each set only when given.
    if (count >= 8 && count <= 13)
        r.kind = s.argInt(7);
    if (s.hasArg(8))
        r.left = s.argInt(8);
    if (s.hasArg(9))
        r.top = s.argInt(9);
    if (s.hasArg(10))
        r.width = s.argInt(10);
    if (s.hasArg(11))
        r.height = s.argInt(11);
    s.setIntArg(0, s.host().buttonPanel(r));
}

// "BitmapPanel"(res, title, flags, picture, button1 .. button4[, left[, top[,
// clientWidth[, clientHeight]]]])
void bitmapPanel(Script &s)
{
    BitmapPanelRequest r;
    int32_t count = s.argCount();
    r.title = s.argText(1);
    r.flags = s.argInt(2);
    r.picture = s.argText(3);
    for (int32_t i = 0; i < 4; ++i)
        r.captions[i] = caption(s, 4 + i);
    // The "OK" default applies only when there are 5 to 13 arguments. Captions are arguments 4 to
    // 7, and position and size start at 8.
    if (count >= 5 && count <= 13 && (!r.captions[0] || !*r.captions[0]))
        r.captions[0] = "OK";
    if (s.hasArg(8))
        r.left = s.argInt(8);
    if (s.hasArg(9))
        r.top = s.argInt(9);
    if (s.hasArg(10))
        r.clientWidth = s.argInt(10);
    if (s.hasArg(11))
        r.clientHeight = s.argInt(11);
    s.setIntArg(0, s.host().bitmapPanel(r));
}

// "SelectFileDialog"(S, folder, title, filter)
void selectFileDialog(Script &s)
{
    char folder[261];
    const char *given = s.argText(1);
    // A leading '*' followed by a number selects a drive type. The search runs C to Z, then
    // removable drives A to Z unless the type was already removable, then a special folder.
    if (given[0] == '*') {
        int32_t type = Script::leadingNumber(given + 1);
        const char *found = C00_GetDriveTypePath(type, 1, 1, 'C', 'Z');
        if (!found && type != C00_DRIVE_REMOVABLE)
            found = C00_GetDriveTypePath(C00_DRIVE_REMOVABLE, 1, 1, 'A', 'Z');
        if (!found)
            found = C11_GetSpecialFolders(1006);
        copyMax(folder, found ? found : "", 260);
    } else {
        copyMax(folder, given, 260);
    }
    char file[261];
    file[0] = 0;
    int32_t result = s.host().selectFile(folder, s.argText(2), s.argText(3), file, 260);
    // A negative result leaves the variable unchanged, 0 stores an empty text, and a positive
    // result stores the chosen file.
    if (result < 0)
        return;
    s.setStrArg(0, result > 0 ? file : "");
}

void strCopyToClipboard(Script &s)
{
    s.setIntArg(0, s.host().copyToClipboard(s.argText(1)) ? 1 : 0);
}

void getBitsPerPixel(Script &s)
{
    int32_t bits = s.host().bitsPerPixel();
    // The host's value is used when it is positive; otherwise the value comes from the library.
    s.setIntArg(0, bits > 0 ? bits : C00_GetBitsPerPixel(0));
}

void getWindowsInfo(Script &s)
{
    s.setIntArg(0, C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
}

void getWindowsXbits(Script &s)
{
    s.setIntArg(0, C00_GetWindowsXbits());
}

const Command kProgramCommands[] = {
    {"SetAppRunning", setAppRunning, kFamilyPrograms},
    {"IsAppRunning", isAppRunning, kFamilyPrograms},
    {"ExitApplication", exitApplication, kFamilyPrograms},
    {"RunExe", runExe, kFamilyPrograms},
    {"RunAndWait", runAndWait, kFamilyPrograms},
    {"RunSystemTool", runSystemTool, kFamilyPrograms},
    {"RunDocument", runDocument, kFamilyPrograms},
    {"Explore", explore, kFamilyPrograms},
    {"MinimizeWindowsFromMask", minimizeWindowsFromMask, kFamilyPrograms},
    {"CloseWindowsFromMask", closeWindowsFromMask, kFamilyPrograms},
    {"ExitWindows", exitWindows, kFamilyPrograms},
    {"GetWindowsInfo", getWindowsInfo, kFamilySystem},
    {"GetWindowsXbits", getWindowsXbits, kFamilySystem},
    {"DelayMs", delayMs, kFamilySystem},
};

const Command kWindowCommands[] = {
    {"ProcessMessages", processMessages, kFamilyWindow},
    {"Sleep", sleepMs, kFamilyWindow},
    {"Beep", beep, kFamilyWindow},
    {"Minimize", minimize, kFamilyWindow},
    {"OverHorizon", overHorizon, kFamilyWindow},
    {"SelfControl", selfControl, kFamilyWindow},
    {"ShowMessage", showMessage, kFamilyWindow},
    {"ButtonPanel", buttonPanel, kFamilyWindow},
    {"BitmapPanel", bitmapPanel, kFamilyWindow},
    {"SelectFileDialog", selectFileDialog, kFamilyWindow},
    {"StrCopyToClipboard", strCopyToClipboard, kFamilyWindow},
    {"GetBitsPerPixel", getBitsPerPixel, kFamilyWindow},
};

}  // namespace

std::span<const Command> programCommands()
{
    return kProgramCommands;
}

std::span<const Command> windowCommands()
{
    return kWindowCommands;
}

}  // namespace tavro::setup::commands
