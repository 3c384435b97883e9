/* Module C11, shell services: the special folders of the system.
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
 *    10 temporary ($TMPDIR or /tmp/; when it is missing, the first existing
 *       of 104, 100, 4100, else the system root)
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

#endif
