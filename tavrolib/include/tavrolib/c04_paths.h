/* Module C04, the path system: where every program of the suite finds and
 * keeps its files, the program's own identity, and the current workplace
 * and user.
 *
 * The conventions of c00_frame.h apply. In addition:
 *  - Paths are POSIX paths written with '/'; a path the module hands out is
 *    absolute (it begins with '/'). Paths a caller or a file gives may use
 *    '\' as well. Drive ("X:\...") and UNC ("\\server\...") forms are still
 *    classified as absolute where a path is classified, but name no place on
 *    this system: nothing is created or removed there.
 *  - Names from outside never lead a path out of its folder: company and
 *    program names are cleaned as C00_FileNameCorrection kind 0 does (no
 *    separators, colons or points); a file name, modifier or extension that
 *    holds a separator or is "." or ".." gives null, as does a name with a
 *    ".." step where a name is put into a folder.
 *
 * Folder kinds of C04_PS_GetFolderFile (base folders are special folders of
 * C11_GetSpecialFolders; the first this system has is taken):
 *
 *  kind base            company   program    name       modifier  extension
 *   1   program folder  company   program    program    -         - (the program)
 *   2   2 (/opt)        company   _shared    -          -         -
 *   3   2 (/opt)        company   _service   service    -         - (the program)
 *   4   4100, 100, 104  company   program    program    @g        log
 *   5   100, 104        user co.  program    program    @u        log
 *   6   4100, 100, 104  company   program    program    @g        dfx
 *   7   100, 104        user co.  program    program    @u        dfx
 *   8   4100, 100, 104  company   program    program    @g        ini
 *   9   100, 104        user co.  program    program    @u        ini
 *  10   104, 100, 4100  user co.  program    program    @h        ini
 *  11   10, 104, 100, 4100 company program   program    @$        tmp
 *  12   200 + "opt/"    company   program    program    -         ini
 *
 * "@g" marks files common to all users, "@u" per-user files, "@h" files of
 * this computer, "@$" temporary files. The user company is the company
 * followed by the INI path modifier. The program folder is /opt/ (program-
 * folder kind 0), the application folder (kind 1) or an explicit folder
 * (kind 2); kind 1 and 2 folders take no company and program parts. */
#ifndef TAVROLIB_C04_PATHS_H
#define TAVROLIB_C04_PATHS_H

#include "tavrolib/export.h"

/* ---- Application identity ---------------------------------------------- */

/* Sets the executable path (at most 300 characters; a longer one is
 * refused), the application folder (its folder part with the trailing
 * separator) and the base path (the path without the extension that
 * follows a point in its last six characters). The library sets the
 * running executable at start. */
TAVRO_API void C04_SetApplicationPathFile(const char *exePath);

/* The application folder. */
TAVRO_API const char *C04_GetApplicationPath(void);

/* The executable path. */
TAVRO_API const char *C04_GetApplicationPathFileExe(void);

/* Base path + modifier + "." + extension; without extension text the point
 * is left out. A null extension stands for the executable's own extension
 * (none for the suite's Linux programs, so the result is the executable).
 * Without `withPath` only the part after the last separator. Null when
 * modifier and extension together have 30 characters or more. */
TAVRO_API const char *C04_GetApplicationFileNameModif(const char *extension, TavroBool withPath,
                                                      const char *modifier);

/* The above without a modifier. */
TAVRO_API const char *C04_GetApplicationFileName(const char *extension, TavroBool withPath);

/* Base path + "_" + the current language letter (+ "." + extension when
 * one is given). */
TAVRO_API const char *C04_GetApplicationFileNameJazyk(const char *extension, TavroBool withPath);

/* Sets the application title (at most 68 characters); when `title` is empty
 * or null, the "ProductName" of the executable's version block, else the
 * program name. Returns the title. */
TAVRO_API const char *C04_SetApplicationTitle(const char *title);
TAVRO_API const char *C04_GetApplicationTitle(void);

/* ---- The path system ----------------------------------------------------- */

/* Mode bits of C04_PS_InitPathSystem above the path-system mode. */
#define C04_PS_MODE_FROM_FILE 0x20000000     /* "psmode" of [PS] in <app folder><program>@ps.dfx */
#define C04_PS_MODE_FROM_SWITCHES 0x40000000 /* "/psim:" (mode) and "/psia:" (folder) */

/* Initialises the path system for `company` and `program` (each cleaned and
 * cut to 100 characters). The path-system mode is the low 16 bits of
 * `mode`, after the bits above have replaced it:
 *  0 folders as in the table;
 *  1 per-user kinds go to the common folders: 5 -> 4, 7 -> 6, 9 and 10 -> 8;
 *  2 common kinds go to the user folders: 4 -> 5, 6 -> 7, 8 and 10 -> 9;
 *  3 kinds 4 to 9 go to the folder of kind 10;
 *  4 kinds 2 to 10 go to the program folder itself (with an explicit or
 *    the application folder; otherwise as mode 5);
 *  5 kinds 2 to 10 go to the program folder with company and program parts.
 * A redirected kind keeps its own default name, modifier and extension.
 * `folder` chooses the program folder: "*" the application folder, an
 * absolute path that explicit folder (a relative one or one with a ".."
 * step is refused and leaves kind 1 without a folder); without a folder,
 * modes 4 and 5 take the application folder and other modes /opt/.
 * The last initialisation wins. Returns 0. */
TAVRO_API int32_t C04_PS_InitPathSystem(const char *company, const char *program, int32_t mode,
                                        const char *folder);

/* The folder of `kind` (with its trailing '/'), or with `withFile` the file
 * name + modifier (+ "." + extension) in it; a null name, modifier or
 * extension takes the kind's default, an empty one stands for none. Kind 0
 * returns the highest kind, the number 12, cast to a pointer. Null before
 * the path system is initialised, for other kinds, when no base folder
 * exists, when a company or program part is empty and when the result would
 * not be absolute or would reach 260 characters. */
TAVRO_API const char *C04_PS_GetFolderFile(int32_t kind, TavroBool withFile, int32_t reserved,
                                           const char *name, const char *modifier,
                                           const char *extension);

/* Actions of C04_PS_ManageFolderFile (each removal implies the ones below
 * it: 0x80 implies 0x40, 0x40 implies 0x20, 0x20 implies 0x10). */
#define C04_PS_CREATE 0x01             /* create the kind's folder */
#define C04_PS_CLEAR_READONLY 0x02     /* with CREATE: make its files writable */
#define C04_PS_EMPTY_FOLDER 0x10       /* delete the program's folder's content */
#define C04_PS_REMOVE_FOLDER 0x20      /* ... and the folder itself */
#define C04_PS_EMPTY_COMPANY 0x40      /* delete the files of the company folder */
#define C04_PS_REMOVE_COMPANY 0x80     /* ... and the company folder when empty */

/* Creates or removes the folder of `kind` (the folder part of the formed
 * path); `actions` 0 is C04_PS_GetFolderFile.
 *  Create: a missing folder is created; for kinds 2 and 3 this program's
 *    install mark "@_" + company + "_" + program + ".dax" is written into
 *    it ("Install Date: YYYYMMDD/HHMMSS" CR LF company, a blank and the
 *    folder's own name).
 *  Removal: this program's install marks are deleted first (for kind 1 those
 *    in the shared and service folders). A shared or service folder that
 *    still holds another program's mark ("@_*.dax") is kept: the result is
 *    null. Otherwise, when the folder's last part is exactly the kind's
 *    program part (the program name, "_shared" or "_service"), its content
 *    is deleted, read-only files too, and with REMOVE_FOLDER the folder.
 *    EMPTY_COMPANY deletes the files directly in the company folder (never
 *    the folders of other programs); REMOVE_COMPANY then removes the company
 *    folder when nothing is left in it.
 * Nothing is done outside the formed folder and its company folder, and
 * nothing on a path that does not begin with '/' or on a symbolic link.
 * Returns the formed path, or null where a step failed. */
TAVRO_API const char *C04_PS_ManageFolderFile(int32_t kind, TavroBool withFile, int32_t reserved,
                                              const char *name, const char *modifier,
                                              const char *extension, int32_t actions);

/* The folder (with one trailing separator) of the database program: named
 * "kartexv" for the edition 'V' or 'v', otherwise "kartex"; its registered
 * "exepath" under the company "TAVRO", else /opt/TAVRO/<name>/.
 * *found (when given) = 2 when the folder came from the registration, plus
 * 1 when it exists. */
TAVRO_API const char *C04_PS_GetKartexFolder(int32_t edition, int32_t *found);

/* ---- File names in folders -------------------------------------------- */

/* folder + '/' when it ends in no separator + name; the empty text when the
 * two reach 300 characters together or the name has a ".." step. */
TAVRO_API const char *C04_FileNameInSomePath(const char *folder, const char *name);

/* `name`, without enclosing double quotes, in the application folder. */
TAVRO_API const char *C04_FileNameInApplicationPath(const char *name);

/* The same, but an absolute name (beginning with a separator, "\\" or a
 * drive letter and a colon) is taken as it is (empty when it reaches 260 characters). */
TAVRO_API const char *C04_FileNameInAutoPath(const char *name);

/* `name` in the user path or in the shared path. */
TAVRO_API const char *C04_FileNameInUserPath(const char *name);
TAVRO_API const char *C04_FileNameInSharedPath(const char *name);

/* Looks for `name` in the folder of database `database`, then in the shared
 * path, then in the application folder, and returns the first that exists
 * (or the name in the application folder). `copyBack` 1: a file found in
 * the shared path is copied into the database folder; 2: a file found in
 * the application folder is copied into the shared path (both overwrite). */
TAVRO_API const char *C04_FileNameInDbSharedAppFolders(const char *name, int32_t copyBack,
                                                       int32_t database);

/* The shared path and the user path (at most 300 characters each, kept as
 * folders with a trailing separator); with `isFile` the folder part of
 * `path` is kept. Each reads as the application folder while it is empty. */
TAVRO_API void C04_SetSharedPath(const char *path, TavroBool isFile);
TAVRO_API const char *C04_GetSharedPath(void);
TAVRO_API void C04_SetUserPath(const char *path, TavroBool isFile);
TAVRO_API const char *C04_GetUserPath(void);

/* The user-path file: the application folder + user name + ".00u", or
 * without a user, + program name + ".000". Its first two characters choose
 * the scrambling of the path that follows (two blanks: none).
 * C04_GetUserPathFromFile sets the user path to the application folder,
 * then to the path the file holds when it holds an absolute path; returns
 * the user path. C04_SetUserPathToFile sets the user path and writes it to
 * the file scrambled by `char1` and `char2` (both 0: two blanks); 1 when
 * the file was written. */
TAVRO_API const char *C04_GetUserPathFromFile(void);
TAVRO_API TavroBool C04_SetUserPathToFile(const char *path, char char1, char char2, TavroBool isFile);

/* The user INI file: user path (from the user-path file) + program name +
 * "-" + user name + "." + extension, or without a user, program name + "." +
 * extension; an empty extension means "ini". */
TAVRO_API void C04_SetUserIniFile(const char *extension);
TAVRO_API const char *C04_GetUserIniFile(void);

/* ---- Workplace and user -------------------------------------------------- */

/* The workplace and user names (at most 100 characters each) live in the
 * workplace's shared memory zone: while it is not open they read as null
 * and setting them does nothing. */
TAVRO_API void C04_SetWorkplaceName(const char *name);
TAVRO_API const char *C04_GetWorkplaceName(void);

/* Sets the user name, recomputes the user INI file with "ini" and sets the
 * access mode to 0. */
TAVRO_API void C04_UserChange(const char *name);
TAVRO_API const char *C04_GetUserName(void);

/* The user's access mode (32 bits of the program's own meaning). Reading it
 * while no user name is set sets bit 8 (0x100) first. The flag functions
 * set or read one bit (0 to 31; other numbers change nothing and read 0). */
#define C04_ACCESS_NO_USER 0x100
TAVRO_API int32_t C04_SetUserAccessMode(int32_t mode);
TAVRO_API int32_t C04_GetUserAccessMode(void);
TAVRO_API int32_t C04_SetUserAccessModeFlag(int32_t bit, TavroBool on);
TAVRO_API TavroBool C04_GetUserAccessModeFlag(int32_t bit);

/* prefix + workplace + middle + user + suffix; with only one of the two
 * names prefix + name + suffix; empty when neither is set. */
TAVRO_API const char *C04_GetWorkplaceUserInfo(const char *prefix, const char *middle,
                                               const char *suffix);

/* ---- Test aids ------------------------------------------------------------- */

/* Folder emulation, a developer's aid switched on by "/#fww:" on the
 * process command line: the second character of its value, '1' or '2',
 * sets the mode (2 puts the emulated layout below "emuVista/"); the fourth,
 * sixth, eighth and tenth characters, when above '0', switch on the virtual
 * store, the creation of emulated folders, warnings shown and warnings
 * logged. While a mode is set, the path system takes its temporary (10),
 * application data (100, 104), virtual store (200, with that flag) and
 * common data (4100) folders from a Windows-like layout below the system
 * root: Users/<login>/AppData/{Local/Temp,Roaming,Local,
 * Local/VirtualStore/Program Files}/ and ProgramData/.
 *
 * Module C00: the warning about a write to a protected place. It does
 * nothing unless an emulation mode is set. A write is suspicious when
 * `root` is HKEY_LOCAL_MACHINE (0x80000002), `path` begins with
 * "HKEY_LOCAL_MACHINE", lies in the system folder, program files or the
 * system libraries (special folders 1, 2, 3), or is a Windows path into
 * "Program Files", "progra~1", "Program Data", "progra~2" or "Windows". The
 * warning (tag, CR LF, two blanks, the root's name and '\' for a registry
 * write, the path, CR LF; at most 410 characters) is appended to "_fww.log"
 * on the desktop after a line with the time, and shown after "FWW\n". Every
 * writing function of the library reports here with a short tag ("Copy",
 * "SaFi", "C15w", "SetReg", ...). */
TAVRO_API void C00_ForbiddenWriteWarning(const char *path, const char *tag, uintptr_t root);

#endif
