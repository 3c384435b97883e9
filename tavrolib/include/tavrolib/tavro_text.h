/* Names between the library's code page and the system.
 *
 * The library's 8-bit texts are in its code page (windows-1250 unless a
 * program sets another with C00_SetUnicodeConvert); the system writes file
 * names, user names, program arguments and environment values in UTF-8. The
 * library converts wherever it hands a name to the system or reads one
 * back. A program that meets the system itself with a name it has from the
 * library (a Qt file dialog, a path shown in a window) converts it here, so
 * both sides agree on every name. These functions are the library's own
 * entry to that boundary; they are not part of the numbered modules.
 *
 * A system name the code page cannot hold whole (a character outside it,
 * bytes that are not UTF-8) keeps its bytes in the library's form: each such
 * byte is written '?' and two upper-case hexadecimal digits ("中" is
 * "?E4?B8?AD"), and a '?' of the name that is followed by two such digits is
 * written "?3F". The way to the system turns every escape back into its
 * byte, so a name read from the system names the same file when it goes
 * back. A Windows file name cannot hold '?', so names the suite makes never
 * contain an escape by accident. */
#ifndef TAVROLIB_TAVRO_TEXT_H
#define TAVROLIB_TAVRO_TEXT_H

#include "tavrolib/export.h"

#include <stdint.h>

/* `name` (in the library's code page) as the system writes it, into `out`
 * of `size` bytes, always terminated. The length of the whole converted
 * name: when it is `size` or more, the name was cut and a larger `out` is
 * needed. Null `name` is the empty name; 0 when `out` is null or `size` is
 * not positive. */
TAVRO_API int32_t Tavro_NameToSystem(const char *name, char *out, int32_t size);

/* A system name (UTF-8) in the library's code page, with the escape above;
 * into `out` like Tavro_NameToSystem. */
TAVRO_API int32_t Tavro_NameFromSystem(const char *name, char *out, int32_t size);

#endif
