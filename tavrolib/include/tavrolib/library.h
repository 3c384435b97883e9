/* Start and stop of the library.
 *
 * The shared library runs LibraryStartStop(1) when it is loaded and
 * LibraryStartStop(0) when it is unloaded. A program that links the
 * compiled-in copy calls LibraryStartStop(1) as the first statement of its
 * start and LibraryStartStop(0) as the last before it ends. Phase 1 returns 1,
 * or 0 when the start ran out of memory. This function is not exported from
 * the shared library. */
#ifndef TAVROLIB_LIBRARY_H
#define TAVROLIB_LIBRARY_H

#include "tavrolib/export.h"

TAVRO_EXTERN_C int32_t LibraryStartStop(int32_t phase);

#endif
