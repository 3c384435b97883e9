/* Module C21, plug-ins: libraries that export exactly the two entry points
 * "PIint" and "PIstr", through which a host calls numbered functions:
 *     int32_t PIint(int32_t function, TavroBool flag, const char *text,
 *                   int32_t a, int32_t b, int32_t c, int32_t d);
 *     const char *PIstr(int32_t function, TavroBool flag, const char *text,
 *                       int32_t a, int32_t b, int32_t c, int32_t d);
 * The text "PIstr" returns is the plug-in's own and stays valid at least
 * until the next call and while the plug-in is open. What the function
 * numbers mean belongs to the host.
 *
 * Plug-ins are ELF shared objects of this machine (see c12_libraries.h).
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C21_PLUGINS_H
#define TAVROLIB_C21_PLUGINS_H

#include "tavrolib/export.h"

/* An open plug-in, owned by the caller from C21_PlugInOpen to C21_PlugInClose. */
typedef struct TavroPlugInLibrary *TavroPlugIn;

typedef int32_t (*TavroPlugInIntEntry)(int32_t function, TavroBool flag, const char *text, int32_t a,
                                       int32_t b, int32_t c, int32_t d);
typedef const char *(*TavroPlugInTextEntry)(int32_t function, TavroBool flag, const char *text,
                                            int32_t a, int32_t b, int32_t c, int32_t d);

/* Opens the plug-in `file` (a relative name is found through the
 * application's automatic path). Null when the file does not exist, is no
 * loadable library, does not load, or lacks "PIint" or "PIstr" (the library
 * is released again). */
TAVRO_API TavroPlugIn C21_PlugInOpen(const char *file);

/* The result of "PIint"; 0 for a null plug-in. */
TAVRO_API int32_t C21_FnInt(TavroPlugIn plugIn, int32_t function, TavroBool flag, const char *text,
                            int32_t a, int32_t b, int32_t c, int32_t d);

/* The text "PIstr" returns (the caller copies what it keeps); null for a
 * null plug-in. */
TAVRO_API const char *C21_FnIntStr(TavroPlugIn plugIn, int32_t function, TavroBool flag, const char *text,
                                   int32_t a, int32_t b, int32_t c, int32_t d);

/* Releases the library and frees the handle; nothing for null. */
TAVRO_API void C21_PlugInClose(TavroPlugIn plugIn);

#endif
