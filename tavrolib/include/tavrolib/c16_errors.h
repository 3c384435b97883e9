/* Module C16, the error channel: the one way every program of the suite
 * reports errors, warnings and progress notes, and its log files.
 *
 * The conventions of c00_frame.h apply.
 *
 * A message has a number (shown as "[%04d]"; a negative number is not
 * shown; an odd number only refreshes the indicator window), a text of at
 * most 300 characters (a longer one is replaced by "...") and one level:
 *
 *   level  1 activity  2 info  4 warning  8 serious  16 alarm  32 fatal
 *   64     always written to the logs
 *
 * Levels 8 and 32 are written to the logs with the word "ERROR ", level 16
 * with "ALARM "; such a line is enclosed in "<B>" and "</B>", carries the
 * full date and time, and makes the run an error run. The severity index of
 * a level is 0 to 5 for levels 1 to 32 and -1 for any other value.
 *
 * Five outputs take a message when the level is in the output's level mask
 * (and `enable` is set), or when the message forces it with a mode bit:
 *
 *   list            C16_ERR_LIST      a list of lines in memory
 *   dialog          C16_ERR_DIALOG    the suite's message panel
 *   unlimited log   C16_ERR_UNLIM     one log file that only grows
 *   two-file log    C16_ERR_TWOFILE   two log files used in turn, each up to
 *                                     a size limit
 *   window message  C16_ERR_WINMSG    a message posted to an indicator window
 *                                     with the history and the current line
 *
 * During a run the log lines collect in two working files, the program's
 * name + "log" with the extensions "$err" and "$log" in the user's log
 * folder (path-system kind 5). The run ends at C16_ErrClose (or
 * C16_ErrRefreshLogs); its lines are then appended to the unlimited log and
 * to the current file of the two-file log, framed by
 *   "<B># ERROR LOG *******************************</B>" and
 *   "<B># *****************************************</B>"
 * when it was an error run. Working files left by a run that never closed
 * are appended at the first message of the next run, framed by
 *   "<B># HANG LOG ********************************</B>" and the asterisk
 * line. Instances of one program that run at once share the working files;
 * their lines reach the logs when the last of their runs ends. A new log
 * file begins with the line "-". Logs are 8-bit text with CR LF line ends;
 * several programs may append to them at once.
 *
 * Stamps: the full stamp is "YYYY/MM/DD HH:MM:SS ", the short one
 * "HH:MM:SS ". Log lines take the short stamp when the log or the message
 * asks for stamps, and the full one on the first line of a day and on
 * ERROR and ALARM lines.
 *
 * The command-line switches "/debug", "/debug2" and "/debug3" (read when
 * the channel opens) put every message into both logs; "/debug2" also
 * gives full stamps. Messages with C16_ERR_DEBUG are dropped without such a
 * switch and are written with "[d" before the number.
 *
 * A program opens the channel, sets its outputs, writes its program
 * information, and at the end writes C16_ErrWatch(0, "Exit", 1, 0, 1, 1)
 * and closes the channel. The library's stop closes it when the program
 * did not. */
#ifndef TAVROLIB_C16_ERRORS_H
#define TAVROLIB_C16_ERRORS_H

#include "tavrolib/export.h"

/* ---- Levels and mode bits ----------------------------------------------- */

#define C16_LEVEL_ACTIVITY 1
#define C16_LEVEL_INFO 2
#define C16_LEVEL_WARNING 4
#define C16_LEVEL_SERIOUS 8
#define C16_LEVEL_ALARM 16
#define C16_LEVEL_FATAL 32
#define C16_LEVEL_ALWAYS 64

/* Mode bits of a message, and of an output's stamp mode. */
#define C16_ERR_TIME 0x1           /* time of day */
#define C16_ERR_DATETIME 0x2       /* date and time */
/* Force bits of a message; the same numbers name the outputs. */
#define C16_ERR_LIST 0x10000
#define C16_ERR_DIALOG 0x20000
#define C16_ERR_UNLIM 0x40000
#define C16_ERR_TWOFILE 0x80000
#define C16_ERR_WINMSG 0x100000
/* A debug message: dropped unless a debug switch is given. */
#define C16_ERR_DEBUG 0x10000000
/* Window-message output mode: leave the message number out. */
#define C16_ERR_NO_NUMBER 0x4

/* ---- Opening and closing -------------------------------------------------- */

/* Opens the channel (a second call does nothing): empties the current line
 * and the history, creates the list when `withList`, names the working
 * files and creates their folder, applies the defaults below, allows each
 * log output to be set once more, and reads the debug switches.
 *   list           no list, mask 0
 *   dialog         mask 0, mode 0, button "OK", icon on, 350 x 125
 *   window message no window, mask 60 (levels 4 to 32), mode 4
 *   unlimited log  off
 *   two-file log   automatic names, limit 131072 bytes, mask 255, mode 1 */
TAVRO_API void C16_ErrOpen2(TavroBool withList);
/* C16_ErrOpen2(withList != 0). */
TAVRO_API void C16_ErrOpen(int32_t withList);

/* Ends the run (its lines go to the logs, an error run framed), closes the
 * channel and frees the list. */
TAVRO_API void C16_ErrClose(void);

/* Appends the lines of the run so far to the logs now, without frames; the
 * next message starts a new run. */
TAVRO_API void C16_ErrRefreshLogs(void);

/* ---- Output settings (only while the channel is open) -------------------- */

/* The list's level mask and stamp mode (C16_ERR_TIME, C16_ERR_DATETIME). */
TAVRO_API void C16_ErrModeList(int32_t levelMask, int32_t mode);

/* The dialog's level mask, stamp mode, button text (at most 32 characters;
 * null: "OK"), icon flag and size (taken only when width > 10). Returns the
 * length of the button text. */
TAVRO_API int32_t C16_ErrModeDialog(int32_t levelMask, int32_t mode, const char *buttonText, TavroBool icon,
                                    int32_t width, int32_t height);

/* The indicator window, its message number (below 1024: nothing is posted),
 * level mask and mode (C16_ERR_TIME, C16_ERR_DATETIME, C16_ERR_NO_NUMBER). */
TAVRO_API void C16_ErrModeWinMsg(TavroWindow window, int32_t message, int32_t levelMask, int32_t mode);

/* The unlimited log, once after each C16_ErrOpen2 (later calls are
 * ignored): a null `file` switches it off, any other value selects the
 * automatic name, the program's common log (path-system kind 4, extension
 * "log"), or without a path system the executable's name + "@.log". The
 * file's read-only state is cleared. */
TAVRO_API void C16_ErrModeLogFileUnlim(const char *file, int32_t levelMask, int32_t mode, int32_t reserved);

/* The two-file log, once after each C16_ErrOpen2: a null name switches its
 * file off, any other value selects the automatic name (as above with the
 * extensions "fa1" and "fa2", without "@" outside the path system). The
 * log is used while both files are named. When the current file (the one
 * written last) has grown beyond `limitBytes`, the other one is deleted and
 * written next. */
TAVRO_API void C16_ErrModeLog2FilesLimit(const char *file1, const char *file2, int32_t limitBytes,
                                         int32_t levelMask, int32_t mode, int32_t reserved);

/* 1 when the output is active: C16_ERR_LIST the list exists; C16_ERR_DIALOG
 * always; C16_ERR_UNLIM the unlimited log is named; C16_ERR_TWOFILE both
 * two-file names are set; C16_ERR_WINMSG a window is set and its message
 * is 1024 or above. 0 for anything else. */
TAVRO_API TavroBool C16_ErrIsModeActive(int32_t output);

/* The unlimited log's file name (empty when off). */
TAVRO_API const char *C16_ErrGetLogFileUnlim(void);

/* ---- Messages ------------------------------------------------------------- */

/* Sends a message to every output that takes it. `enable` 0 lets only the
 * force bits of `mode` route it. A null text is the empty text; an empty
 * text with a negative number is dropped. The first message of a run first
 * appends a run that never closed to the logs. */
TAVRO_API void C16_ErrWatch(int32_t number, const char *text, int32_t level, int32_t mode, TavroBool enable,
                            int32_t reserved);

/* Sends prefix + "%d (%08X hex)" of `value`. */
TAVRO_API void C16_ErrWatchNum(int32_t number, const char *prefix, int32_t level, int32_t mode, TavroBool enable,
                               int32_t value, int32_t reserved);

/* Counts calls in *counter (-1 before the first call) and reports every
 * |every|-th: the count is *counter + 1 (1 on the first call), or with a
 * negative `every` stays (0 on the first call). The first call and every
 * count that is a multiple of |every| report (`every` 0: only the first);
 * a report with a count above 0 sends "text COUNTx" ("COUNTx" when the text
 * is empty or has 280 characters or more), and with `reset` the count then
 * starts again from 0. Returns 1 when the call reported. */
TAVRO_API TavroBool C16_ErrWatchEvery(int32_t *counter, int32_t every, TavroBool reset, int32_t number,
                                      const char *text, int32_t level, int32_t mode, TavroBool enable,
                                      int32_t reserved);

/* Writes the program information to both logs. The first time in a process:
 * a line of 48 '=', the product name and version of the executable (with
 * " / " + build, and a blank + extra, when given; `separator` between the
 * major and minor version, null: "."), the executable's path and the
 * parameters, and "system: " with the system's name. Later: a line of 31
 * points. The first message of a process writes it when the program did
 * not. */
TAVRO_API void C16_LogProgramInfo(const char *build, const char *extra, const char *separator);

/* ---- Indicators ------------------------------------------------------------ */

/* The history (newest first, lines separated by CR, at most 1000
 * characters) when `history`, otherwise the current line (at most 300). */
TAVRO_API const char *C16_ErrRetStrPtr(TavroBool history);
/* 1000 with `history`, else 300. */
TAVRO_API int32_t C16_ErrRetStrMaxLength(TavroBool history);

/* Highest severity back to -1, history emptied, the indicator told. */
TAVRO_API void C16_ErrResetIndicators(void);

/* Raises *max (when given) to the severity index of `level` and returns it;
 * a level of 0 or less gives 0 and changes nothing. */
TAVRO_API int32_t C16_ErrWMmaxError(int32_t *max, int32_t level);

/* The message panel's icon for a level (0: the last message's level):
 * 2 for level 2, 3 for levels 4, 8, 16, 4 for level 32, else 0. */
TAVRO_API int32_t C16_ErrGetPanelIcoIndex(int32_t level);

/* ---- Colours of the severities (Windows RGB values 0x00BBGGRR) ------------ */

/* Stores the colours of the level's severity in the first or the second
 * set; returns the severity index (-1: nothing stored). */
TAVRO_API int32_t C16_ErrSetColors(int32_t level, uint32_t textColour, uint32_t backColour, TavroBool secondSet);

/* Puts both sets back to the defaults:
 *   first set   1 black on 0xC0C0C0, 2 tooltip text on tooltip background,
 *               4 0x0000FF on 0x00FFFF, 8, 16, 32 0x00FFFF on 0x0000FF;
 *   second set  1, 2, 4, 16 black on 0xFFFFFF, 8 black on 0xC0C0C0,
 *               32 0xFFFFFF on black. */
TAVRO_API void C16_ErrDefaultColors(void);

/* The colours of the highest severity since the last reset (`ofMax`) or of
 * the last message; returns the severity index (-1: none, nothing stored). */
TAVRO_API int32_t C16_ErrGetColors(uint32_t *textColour, uint32_t *backColour, TavroBool secondSet, TavroBool ofMax);

/* The colours of severity index 0 to 5; returns the index (-1 for another). */
TAVRO_API int32_t C16_ErrGetColors2(uint32_t *textColour, uint32_t *backColour, TavroBool secondSet, int32_t index);

/* ---- The list --------------------------------------------------------------- */

/* Copies the list's lines joined by CR LF into `out` (at most `max`
 * characters); returns the number of characters copied. */
TAVRO_API int32_t C16_ErrCopyListString(char *out, int32_t max);

/* Empties the list. */
TAVRO_API void C16_ErrResetListString(void);

#endif
