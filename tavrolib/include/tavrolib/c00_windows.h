/* Module C00, windows: whether a window of the session exists. */
#ifndef TAVROLIB_C00_WINDOWS_H
#define TAVROLIB_C00_WINDOWS_H

#include "tavrolib/export.h"

/* 1 when a window with the class name `className` (and the title `title`,
 * when it is given and not empty) exists, letter case ignored; 0 when none
 * does; -1 for a null or empty class name. */
TAVRO_API int32_t C00_ExistujeOkno(const char *className, const char *title);

#endif
