/* Module C14, driver lists: the libraries of a folder that describe
 * themselves with an information text (c12_libraries.h), kept in a Seznam
 * (c13_lists.h) with two columns: 0 the file name, 1 the information text
 * for kind 10. Positions count in the order of column 1.
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C14_DRIVERS_H
#define TAVROLIB_C14_DRIVERS_H

#include "tavrolib/c13_lists.h"
#include "tavrolib/export.h"

/* Lists the files matching `mask` (wildcards '*' and '?') in the folder of
 * `path` (the part up to its last separator) whose information text is not
 * empty. With a non-empty `noneText` a fixed first row (empty file name,
 * noneText) comes first. Returns the number of rows; 0, and *list null,
 * when the folder does not exist or no library was found. */
TAVRO_API int32_t C14_DrvListCreate(TavroSeznam *list, const char *path, const char *mask, const char *noneText);

/* C13_SeznamDelete. */
TAVRO_API void C14_DrvListDelete(TavroSeznam *list);

/* The information text of the row at `position`, or with `withPath` its
 * file with the folder (the empty text for the none row); the empty text
 * for an invalid list or position. */
TAVRO_API const char *C14_GetDrvTextFrom(TavroSeznam *list, int32_t position, TavroBool withPath);

/* The position of the row whose file name equals the file-name part of
 * `path` (exact case and length). Not found: 0 when the list has a none
 * row, otherwise -1. */
TAVRO_API int32_t C14_GetDrvIndex(TavroSeznam *list, const char *path);

/* The file name (at most 100 characters) of the first file, by name, that
 * matches `mask` in the folder of `path` and whose information text for
 * kind 20 is not empty; null when there is none. */
TAVRO_API const char *C14_FindCmdLineDrv(const char *path, const char *mask);

#endif
