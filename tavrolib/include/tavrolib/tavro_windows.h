/* Windows of the session for programs that load only lib_tavrolib.so.
 *
 * A program takes part in the suite's messages (the zone's registration
 * slots, the database program's messages) through a window of the session:
 * an entry in the session's window table with a procedure in the program.
 * These functions are the library's own entry to that layer; they are not
 * part of the numbered modules.
 *
 * A Qt program attaches its top-level widget; its messages then arrive
 * through the running Qt event loop, and close, minimise, show and the other
 * system commands act on the widget. A program without Qt creates a plain
 * window and pumps: it waits until Tavro_MessageFd() is readable (poll) and
 * calls Tavro_DispatchMessages(). Both on the program's main thread. */
#ifndef TAVROLIB_TAVRO_WINDOWS_H
#define TAVROLIB_TAVRO_WINDOWS_H

#include "tavrolib/export.h"

#include <stdint.h>

/* A window's procedure. Returns 1 when it handled the message and wrote its
 * result through `result`; 0 leaves the message to the default (result 0,
 * and the system action for a system command). */
typedef TavroBool (*TavroWindowProc)(void *context, TavroWindow window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam, intptr_t *result);

/* A plain window of this process under `className` and `title` (8-bit,
 * the library's code page), shown; 0 when it could not be registered.
 * `proc` may be null. */
TAVRO_API TavroWindow Tavro_WindowCreate(const char *className, const char *title, TavroWindowProc proc,
                                         void *context);

/* Registers the Qt top-level widget `widget` (a QWidget *) under
 * `className`; the registration ends with the widget. 0 without a
 * QApplication, for a null widget, or when it could not be registered. */
TAVRO_API TavroWindow Tavro_WindowAttachQt(void *widget, const char *className, TavroWindowProc proc,
                                           void *context);

/* Removes a plain window of this process; 0 when it is not one. */
TAVRO_API TavroBool Tavro_WindowDestroy(TavroWindow window);

/* The pump of a program without Qt: a descriptor that is readable while
 * messages wait, and the call that handles them all. */
TAVRO_API int32_t Tavro_MessageFd(void);
TAVRO_API void Tavro_DispatchMessages(void);

#endif
