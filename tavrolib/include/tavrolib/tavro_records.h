/* Facts of the record database's folder layout that tools outside the
 * library check against; the library's own entry, not part of the numbered
 * modules.
 *
 * A patient's folder lies in a letter folder named after the first letter
 * of the surname: four upper-case hexadecimal digits of its UTF-16 unit
 * ("004E" for N), with a leading "v" in the veterinary database. */
#ifndef TAVROLIB_TAVRO_RECORDS_H
#define TAVROLIB_TAVRO_RECORDS_H

#include "tavrolib/export.h"

#include <stdint.h>

/* 1 when `name` (a folder name without path) is a letter folder's name: four
 * upper-case hexadecimal digits, after one "v" or "V" when `veterinary` is
 * not 0; else 0 (also for null). */
TAVRO_API int32_t Tavro_IsLetterFolderName(const char *name, int32_t veterinary);

#endif
