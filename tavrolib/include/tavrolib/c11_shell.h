/* Module C11, shell services: the special folders of the system, shortcuts
 * and the folder-selection dialog.
 *
 * The conventions of c00_frame.h apply. */
#ifndef TAVROLIB_C11_SHELL_H
#define TAVROLIB_C11_SHELL_H

#include "tavrolib/export.h"

/* The special folder `number` with a trailing '/', or the empty text when
 * the number names no place on this system. Every folder lies under
 * $TAVRO_ROOT when that is set (the home folder then is $TAVRO_ROOT/home):
 *     0 the system root "/"                    1 the system folder /etc/
 *     2 program files /opt/                    3 system libraries /usr/lib/
 *    10 temporary: the user's own folder "tavro-UID/tmp/" (mode 0700) below
 *       $TMPDIR or /tmp/, since every user of the workstation shares those;
 *       when another user or a link holds that name, a new private folder
 *       of the program's own; when none can be made, the first existing of
 *       104, 100, 4100, else the system root
 *   100 application data $XDG_CONFIG_HOME     103 ~/.local/
 *   104 local application data $XDG_DATA_HOME  105 cache $XDG_CACHE_HOME
 *   107-109 pictures, music, videos (XDG user folders)
 *   200 the user's store of files written below program files:
 *       104 + "VirtualStore/", only while it exists
 *   201 200 + "opt/" + company + '/' + program + '/' of the path system
 *       (empty without 200, company or program)
 *  1001 desktop, 1006 documents, 1007 templates (XDG user folders)
 *  1002, 1003 start menu and programs ~/.local/share/applications/
 *  1004 start-up ~/.config/autostart/          1099 recycle bin (XDG trash)
 *  2004 fonts /usr/share/fonts/                4002 common program files /opt/
 *  4100 common application data /var/lib/
 *  5002, 5003 common start menu and programs /usr/share/applications/
 *  5004 common start-up /etc/xdg/autostart/
 * The Windows numbers without a place here (cookies, favorites, history,
 * send-to, recent, printers, network and the like) give the empty text. */
TAVRO_API const char *C11_GetSpecialFolders(int32_t number);

/* Names of the folder numbers the suite's own code asks for. */
enum {
    C11_FOLDER_SYSTEM_ROOT = 0,
    C11_FOLDER_PROGRAM_FILES = 2,
    C11_FOLDER_TEMPORARY = 10,
    C11_FOLDER_APPLICATION_DATA = 100,
    C11_FOLDER_LOCAL_APPLICATION_DATA = 104,
    C11_FOLDER_VIRTUAL_STORE = 200,
    C11_FOLDER_PROGRAM_VIRTUAL_STORE = 201,
    C11_FOLDER_DESKTOP = 1001,
    C11_FOLDER_COMMON_APPLICATION_DATA = 4100
};

/* The library's use of a component system. This system has none; the state
 * is kept so that callers see the same answers: 0 not started, 1 started by
 * the library, 2 started by someone else. The first call sets state 1 and
 * returns 1; later calls change nothing and return 1. */
TAVRO_API TavroBool C11_CoInitialize(void);

/* Ends what C11_CoInitialize started (state 1 only) and sets state 0. The
 * library's stop step calls it. */
TAVRO_API void C11_CoUninitialize(void);

/* Writes a shortcut: the freedesktop desktop entry `folder`/`name`.desktop
 * (where a Windows program writes `name`.lnk), an application entry that
 * starts `target` with `arguments` in `workingFolder` (when that is an
 * absolute path of this system), with `description` as its comment. `folder` may end with '/' or '\'; the entry's path has at
 * most 260 characters. Texts are in the library's code page; the entry is
 * UTF-8 and executable (mode 0755), as desktops want before they start it.
 * Its icon: `iconFile` when it is an image file (a relative path is taken
 * in the target's folder) or an icon-theme name (a bare name without an
 * image extension that names no file there); otherwise an image beside the
 * program (`iconFile` when it names another file, else `target`) with the
 * program's name, else the suite's icon "tavro-setup". The shortcut in
 * the special folder 1002 or 1003 (or a folder below) is an entry of the
 * applications menu. `arguments`, `iconFile`, `workingFolder` and
 * `description` may be null.
 * Returns 0 when the entry was written, and also when `target`, `folder` or
 * `name` is null or empty (nothing is written then); -1 when a name holds a
 * path separator, the path is too long or the entry cannot be written. */
TAVRO_API int32_t C11_CreateShortcut2(const char *target, const char *folder, const char *name,
                                      const char *workingFolder, const char *description,
                                      const char *arguments, const char *iconFile,
                                      int32_t iconIndex);

/* C11_CreateShortcut2 without arguments and icon. */
TAVRO_API int32_t C11_CreateShortcut(const char *target, const char *folder, const char *name,
                                     const char *workingFolder, const char *description);

/* Kinds of the texts of a shortcut. */
enum {
    C11_SHORTCUT_TARGET = 0,
    C11_SHORTCUT_WORKING_FOLDER = 1,
    C11_SHORTCUT_DESCRIPTION = 2,
    C11_SHORTCUT_ICON_FILE = 3,
    C11_SHORTCUT_ARGUMENTS = 4
};

/* One text of the shortcut `linkFile`, at most 260 characters: a desktop
 * entry this library wrote (any desktop entry with an Exec line is read the
 * same way) or a Windows .lnk file copied to this system. A `linkFile` that
 * ends with ".lnk" and does not exist names the ".desktop" file beside it.
 * The empty text for a missing or unreadable file, an unknown kind or a text
 * the file does not hold. The target of a .lnk file is its network name
 * with its path when it has one, otherwise its local path. */
TAVRO_API const char *C11_GetShortcutStrings(const char *linkFile, int32_t kind);

/* Flags of C11_SelectFolderDialog. Those without a meaning on this system
 * (computers, printers, URLs, shareable resources, the domain level, the
 * dialog style) are accepted and ignored. */
enum {
    C11_FOLDER_INCLUDE_FILES = 0x8,      /* files are shown too */
    C11_FOLDER_EDIT_BOX = 0x20000,       /* Qt's dialog always has its name box */
    C11_FOLDER_STATUS_LINE = 0x80000,    /* the title shows the selected folder */
    C11_FOLDER_NEW_FOLDER = 0x100000,    /* folders may be created */
    C11_FOLDER_TRAILING_SEPARATOR = 0x10000000
};

/* Lets the user choose a folder in Qt's folder dialog, modal to the
 * application (`owner` is accepted and not used), with `title` (null: none)
 * and `initialSelection` (at most 260 characters) selected at the start.
 * With `root` the dialog starts at `root` and does not leave it (an empty
 * `root` means the special folder `rootSpecialFolder`); a null root shows
 * the whole tree. `flags` 0 means C11_FOLDER_TRAILING_SEPARATOR |
 * C11_FOLDER_STATUS_LINE. The chosen path, at most 260 characters, with a
 * '/' appended under C11_FOLDER_TRAILING_SEPARATOR when it has 2 to 259
 * characters, does not end with a separator and names no file (a chosen
 * file clears the flag for the rest of the dialog); null when the user
 * cancels, for a path typed in past the root, or when there is no Qt
 * application on the calling thread. */
TAVRO_API const char *C11_SelectFolderDialog(TavroWindow owner, const char *title,
                                             const char *initialSelection, const char *root,
                                             int32_t rootSpecialFolder, int32_t flags);

#endif
