/* Module C02, application control: starting programs, finding their
 * windows, testing whether they still run, activating, minimising and
 * closing them.
 *
 * A started program is described by two values the caller keeps: its
 * process handle (the process id, carried pointer-sized) and its main
 * window. Functions take and return both through pointers; a null pointer
 * stands for 0.
 *
 * A command line is split into words by the library's rules (blanks
 * separate words, double quotes group them and are dropped) and the program
 * is started directly, never through a shell: ';', '|', '$(...)' and the
 * like are ordinary characters of the words. A program word without '/' is
 * looked up along PATH; backslashes in it are read as '/'.
 *
 * Windows are the session's top-level windows; window texts are 8-bit, in
 * the library's code page. */
#ifndef TAVROLIB_C02_APPCONTROL_H
#define TAVROLIB_C02_APPCONTROL_H

#include "tavrolib/export.h"

/* A process handle: the process id, carried pointer-sized; 0 = none. */
typedef uintptr_t TavroProcess;

/* The exit code a process reports while it runs. */
#define TAVRO_STILL_ACTIVE 259

/* The system-command message and its commands (in wParam). A program that
 * handles the system-command message of its main window passes it to
 * C02_WmSysCommand. */
#define TAVRO_WM_SYSCOMMAND 0x0100u
#define TAVRO_SC_CLOSE 1
#define TAVRO_SC_MINIMIZE 2
#define TAVRO_SC_MAXIMIZE 3
#define TAVRO_SC_RESTORE 4
#define TAVRO_SC_ACTIVATE 5
#define TAVRO_SC_SHOW 6
#define TAVRO_SC_HIDE 7

/* ---- Starting and closing ---------------------------------------------- */

/* Starts `commandLine` unless it runs already.
 *  - Running test: with `testMode` C02_ApplRunTest3(process, window,
 *    commandLine, 0) (without the command line when the own executable
 *    carries the version tag "sds"), otherwise C02_ApplRunTest. When the
 *    program runs: 2 after activating its known window, 0 when no window is
 *    known; *process and *window keep what they hold.
 *  - Otherwise the program is started, in `folder` and in a session of its
 *    own when a folder is given. With `waitSeconds` s > 0 the call sleeps
 *    s * 500 - 1500 ms when that is positive, then waits at most s * 1000 ms
 *    until the new program has registered a window.
 *  - Its window: with a class or title criterion (C02_ApplSetClassTitle)
 *    the first window found for it, else the window of the new process's
 *    main thread. With `flags` bit 0 and a program whose version comments
 *    carry the tag "dx:sdx", the window it registers in slot 0 of the shared
 *    zone, waited for at most 100 x 250 ms.
 * 1 when the program was started (it becomes the last window), 0 when it
 * could not be (*process and *window are 0). */
TAVRO_API int32_t C02_ApplRun4(const char *commandLine, int32_t flags, TavroProcess *process,
                               TavroWindow *window, int32_t waitSeconds, const char *folder,
                               TavroBool testMode);
/* C02_ApplRun4 with flags 1, no folder and test mode 1. */
TAVRO_API int32_t C02_ApplRun(const char *commandLine, TavroProcess *process, TavroWindow *window,
                              int32_t waitSeconds);
/* C02_ApplRun4 with flags 1, the folder and test mode 1. */
TAVRO_API int32_t C02_ApplRun2(const char *commandLine, TavroProcess *process, TavroWindow *window,
                               int32_t waitSeconds, const char *folder);
/* C02_ApplRun4 with the flags, the folder and test mode 1. */
TAVRO_API int32_t C02_ApplRun3(const char *commandLine, TavroProcess *process, TavroWindow *window,
                               int32_t waitSeconds, const char *folder, int32_t flags);

/* Closes a program. 1 when it does not run. With `kill` the process (or the
 * window's process when none is given) is killed: both values 0, result 1.
 * Otherwise the window is activated and posted a close request: with no
 * wait 1 at once; with `waitSeconds` s, 1 when the program ends within
 * s * 1000 ms (both values 0), else 0 and the values stay. 0 when the
 * request could not be posted. */
TAVRO_API TavroBool C02_ApplClose(TavroProcess *process, TavroWindow *window, int32_t waitSeconds,
                                  TavroBool kill);

/* ---- Running tests ------------------------------------------------------ */

/* 1 when the program runs: its process (when given) has not ended and its
 * window (when given) exists; at least one must be given. Otherwise both
 * values become 0, and a last window equal to the window is forgotten. */
TAVRO_API TavroBool C02_ApplRunTest(TavroProcess *process, TavroWindow *window);
/* C02_ApplRunTest3 without release. */
TAVRO_API TavroBool C02_ApplRunTest2(TavroProcess *process, TavroWindow *window, const char *program);
/* For a program of the suite (its file, the first word of `program`,
 * carries the tag "dx:sdx"): with `release` gives up this process's hold of
 * the program's instance token (its application identifier) and returns
 * whether another holder existed; without, 1 when somebody holds the token.
 * Without release the result is also 1 when C02_ApplRunTest finds the
 * program running (when both pointers are given). */
TAVRO_API TavroBool C02_ApplRunTest3(TavroProcess *process, TavroWindow *window, const char *program,
                                     TavroBool release);

/* ---- Finding windows ---------------------------------------------------- */

/* Sets the class-name and title criterion by which C02_ApplRun4 finds the
 * window of a program it starts (null or empty for both clears it); with
 * `onlyQuery` changes nothing. 1 when a criterion is set afterwards. */
TAVRO_API TavroBool C02_ApplSetClassTitle(const char *className, const char *title, TavroBool onlyQuery);

/* The top-most window whose class name and title equal the given ones
 * (ignoring letter case; null or empty: any), or 0. */
TAVRO_API TavroWindow C02_ApplGetHandles(const char *className, const char *title);

/* The top-most window of process `processId` created on thread `threadId`
 * (the main thread's id is the process id), looking at 300 windows at most. */
TAVRO_API TavroWindow C02_ProcessHWnd(uint32_t processId, uint32_t threadId);

/* The process id of a window, 0 for none. */
TAVRO_API uint32_t C02_GetProcessId(TavroWindow window);

/* The class name (`title` 0) or the title (`title` 1) of a window, in a
 * library buffer of 308 characters; empty when the window is gone. */
TAVRO_API const char *C02_GetWindowClassTitle(TavroWindow window, TavroBool title, TavroBool requireWindow);

/* The window's process id when its class name matches `classMask` and its
 * title matches `titleMask`, else 0. A mask that is exactly its
 * any-character (1 when 0 is given), null or empty matches everything; any
 * other mask is a wildcard mask ('*' at either end, '?' one character,
 * letter case ignored). With `requireWindow` a window that is gone gives 0. */
TAVRO_API uint32_t C02_TestWindowCriteria(TavroWindow window, const char *classMask, char classAny,
                                          const char *titleMask, char titleAny, TavroBool requireWindow);

/* Stores the windows that match both masks (null: "*", any-character '*')
 * into `windows`, top-most first: the windows owned by `parent`, or every
 * window when `parent` is 0. Clears the first `maximum` entries first and stores at
 * most `maximum`. The number stored; -1 while another enumeration runs. */
TAVRO_API int32_t C02_ApplRunWindowsEnum2(TavroWindow parent, const char *classMask, const char *titleMask,
                                          TavroWindow *windows, int32_t maximum, TavroBool requireWindow);
/* The same with the arguments in another order. */
TAVRO_API int32_t C02_ApplRunWindowsEnum(TavroWindow parent, const char *classMask, const char *titleMask,
                                         TavroBool requireWindow, int32_t maximum, TavroWindow *windows);

/* ---- Activating --------------------------------------------------------- */

/* Restores a minimised window, or brings the window to the top; with
 * `maximise` also maximises it unless it is. It becomes the last window.
 * The requests are posted; 0 is ignored. */
TAVRO_API void C02_ApplActivate2(TavroWindow window, TavroBool maximise);
TAVRO_API void C02_ApplActivate(TavroWindow window);

/* Hides, minimises, restores and activates the window, in that order. */
TAVRO_API void C02_ApplProofActivate(TavroWindow window);

/* Activates the last window; 0 when none is remembered or it is gone. */
TAVRO_API TavroBool C02_ActivateLastAppl(void);

/* Posts the window a minimise request; 1 when it was posted. */
TAVRO_API TavroBool C02_ApplMinimize(TavroWindow window);

/* The suite's handling of a system command of a program's main window
 * (`mainWindow`) and its application window (`appWindow`, which stands for
 * the program): minimise minimises the application window (*action 2);
 * every other command is carried out on the main window, and restore also
 * restores the application window (*action 1; maximise sets *action 3,
 * other commands leave it). 0 for any other message, 1 for a system command. */
TAVRO_API TavroBool C02_WmSysCommand(TavroWindow appWindow, TavroWindow mainWindow, uint32_t message,
                                     uintptr_t wParam, intptr_t lParam, int32_t *action);

#endif
