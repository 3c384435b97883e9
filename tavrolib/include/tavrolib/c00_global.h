/* Module C00: the library frame, text and date utilities, file and system
 * utilities. This header gathers the module's themes. */
#ifndef TAVROLIB_C00_GLOBAL_H
#define TAVROLIB_C00_GLOBAL_H

#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c00_windows.h"

#endif
