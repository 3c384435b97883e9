/* Module C00, library frame: identity, start and stop, application identity
 * and instance tokens, the command line, program versions and the
 * program-wide values.
 *
 * Conventions of every exported function of the library:
 *  - 8-bit texts are zero-terminated, in the library's code page (default
 *    Windows-1250). A length counts characters and is a maximum; the buffer
 *    holds it plus the terminator. A negative maximum means unlimited.
 *  - Null stands for an absent input text (read as empty) or an optional output.
 *  - Texts returned as pointers live in a library-owned buffer, one per
 *    function, valid until the next call of the same function.
 *  - Errors are results (0, null, -1 or a stated code); nothing throws. */
#ifndef TAVROLIB_C00_FRAME_H
#define TAVROLIB_C00_FRAME_H

#include "tavrolib/export.h"

/* ---- Identity ---------------------------------------------------------- */

/* Information text of the library: kind 0 the product name and version,
 * 1 the file version "major.minor.release.build", 2 the build date,
 * 5 the company. Kind 20 (command-line driver mark) gives null; every other
 * kind gives the empty text. `language` is a language letter or 0. */
TAVRO_API const char *I_tavrolib_dll(int32_t kind, int32_t language);
/* Same as I_tavrolib_dll(0, 0). */
TAVRO_API const char *_tavrolib_dll(void);

/* ---- Application identity and instance tokens -------------------------- */

/* "APPID031207_" + the executable's file name upper-cased, with backslash,
 * point and blank turned into '_'. From `path`, or from the own executable
 * when `path` is null or empty. The empty text when no name can be taken. */
TAVRO_API const char *C00_GetAppIdStr(const char *path);

/* Claims (release 0) or gives up (release 1) the instance token `name`
 * (null: the application identifier). A name beginning with '@' also keeps
 * a marker file in the marker folder. 1 when another holder already existed. */
TAVRO_API TavroBool C00_ApplicationIsRunning(const char *name, TavroBool release);

/* 1 when somebody holds the instance token `name`, without claiming it. */
TAVRO_API TavroBool C00_TestApplicationRunning(const char *name);

/* value >= 0 sets the terminate flag to (value >= 1); negative only reads. */
TAVRO_API TavroBool C00_ApplicationTerminateFlag(int32_t value);

/* ---- Command line ------------------------------------------------------ */

/* Fills the command-line store (at most 520 characters) from `line`, or
 * from the process command line when `line` is null (then the program name
 * is always skipped; with `strip` it is skipped from `line` too).
 * 1 when nothing was cut. */
TAVRO_API TavroBool C00_CmdLineInit(const char *line, TavroBool strip);

/* The command-line store. */
TAVRO_API const char *C00_GetCommandLine(void);

/* Looks a parameter up in the command-line store.
 *  kind 0: the value after the switch `name`, quotes kept. The switch is
 *          found, ignoring letter case, only where a parameter begins (at
 *          the start or after a blank outside double quotes), so "/auto" is
 *          not found in "/path:/media/auto/"; a longer switch that begins
 *          with the name counts ("/debug" finds "/debug2", value "2");
 *  kind 1: the first file name parameter (null `name` also selects it);
 *  kind 2: the whole store, null when empty;
 *  kind 3: as 0, one pair of enclosing double quotes removed.
 * Null when the switch does not occur; the empty text for a switch without
 * a value. */
TAVRO_API const char *C00_GetCmdLineParam(const char *name, int32_t kind);

/* Splits a full command line: part 0 gives the program part (quotes kept,
 * at most 260 characters), part 1 points into `line` after the separator
 * that ends the program part. Null when there is no such separator. */
TAVRO_API const char *C00_SeparateExeParams(const char *line, int32_t part);

/* ---- Program version and information ----------------------------------- */

/* Reads the version block of `file` (an ELF file of this suite or a PE file;
 * null: the own executable).
 *  kinds 1..13: the fixed-information field into *value (1 signature,
 *    2 structure version, 3/4 file version high/low, 5/6 product version
 *    high/low, 7 flags mask, 8 flags, 9 system, 10 type, 11 subtype,
 *    12/13 date high/low); kind 1 returns "1" for a valid signature;
 *  kind 100: the root block, 110: the translation table, 120: the string
 *    value `name`; at most 1024 bytes are copied, their count into *value.
 * The empty text and 0 when there is no version block. */
TAVRO_API const char *C00_FileVersion(const char *file, int32_t kind, const char *name,
                                      uint32_t *value);

/* The file version as text (null file: the own executable, null separator:
 * "."): kind 1 "major<sep>minor", kind 2 "release.build" as "%02d.%04d",
 * other kinds both joined by " / ". The raw pairs go to *high and *low. */
TAVRO_API const char *C00_FileVersionStr(const char *file, int32_t kind, uint32_t *high,
                                         uint32_t *low, const char *separator);

/* 1 when `name` is the own executable's file name (case-insensitive) and
 * the own version is a.b.c.d, or lies within a.b.c.d .. e.f.g.h when e >= 0.
 * With a negative `a` only the names are compared. */
TAVRO_API TavroBool C00_IsApplicationVersion(const char *name, int32_t a, int32_t b, int32_t c,
                                             int32_t d, int32_t e, int32_t f, int32_t g,
                                             int32_t h);

/* The text after '<' + tag in the version comments of `file` (null: own
 * executable), from the suffix on up to the next '>', at most 1000
 * characters; null when `'<' + tag + suffix` does not occur. */
TAVRO_API const char *C00_TestAppTags(const char *file, int32_t reserved, const char *tag,
                                      const char *suffix);

/* Writes "ProductName version[ / extra1][CR LF extra2]" of the own
 * executable into `buffer` (at most 512 characters whatever `length` says)
 * and returns `buffer`. A null buffer or length <= 0 writes nothing. */
TAVRO_API char *C00_GetApplicaionInfoString(char *buffer, int32_t length, const char *extra1,
                                            const char *extra2, const char *separator);

/* Shows the text of C00_GetApplicaionInfoString in the message panel
 * (module C10) titled with the application title, with one button "OK",
 * at x, y with the size width x height as C10_UserPanel takes them.
 * Returns the panel's result. */
TAVRO_API int32_t C00_ApplicationInfoPanel(int32_t x, int32_t y, int32_t width, int32_t height,
                                           const char *extra1, const char *extra2, const char *separator);

/* ---- Program-wide values ----------------------------------------------- */

TAVRO_API TavroWindow C00_SetMainWindowHandle(TavroWindow handle);
TAVRO_API TavroWindow C00_GetMainWindowHandle(void);

/* The registered window message that error reports travel by. */
TAVRO_API int32_t C00_SetErrMsgIdent(int32_t number);
TAVRO_API int32_t C00_GetErrMsgIdent(void);

/* mode >= 0 stores the application mode (1 human, 2 veterinary); negative
 * only reads. Returns the current mode. */
TAVRO_API int32_t C00_ApplicationMode(int32_t mode);

/* Stores `value` into slot 1 (bit 1 of `which`) and/or slot 2 (bit 2);
 * returns the OR of the selected slots. */
TAVRO_API int32_t C00_SetChangesForSave(int32_t value, int32_t which);
TAVRO_API int32_t C00_GetChangesForSave(int32_t which);

/* Entry points of an optional data-saving extension. None is ever
 * installed: Active gives 0 and the others do nothing and give 0. */
TAVRO_API TavroBool C00_D20_Active(void);
TAVRO_API int32_t C00_D20_Ax(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e,
                             intptr_t f, intptr_t g, intptr_t h, intptr_t i);
TAVRO_API int32_t C00_D20_Ac(intptr_t value);

#endif
