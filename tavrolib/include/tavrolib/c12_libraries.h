/* Module C12, optional libraries: exported functions found by name with a
 * letter-case-tolerant search, the information text a library gives about
 * itself, and objects that a library creates and deletes through factory
 * functions.
 *
 * Libraries are ELF shared objects of this machine; a file of another kind
 * is never loaded. A module is the handle of a loaded library. Only what
 * the library itself exports is found, never a function of a library it
 * depends on.
 *
 * Information function of a library: exported as "I_dll", or as "I" and the
 * library's file name with every '.' replaced by '_' (libdrv.so: Ilibdrv_so),
 * in any letter case:
 *     const char *info(int32_t kind, int32_t language);
 * It returns a text of its own, or null. Kinds read by the suite: 10 the
 * line shown in a driver list, 20 a non-empty text marks a command-line
 * driver. The language is a language letter (c07_language.h) as a number.
 *
 * Factory functions: the create prefix + class name and the delete prefix +
 * class name (by default "XCreate" and "XDelete"), each called with the
 * address of the caller's parameter value:
 *     int32_t create(intptr_t *param);    void remove(intptr_t *param);
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C12_LIBRARIES_H
#define TAVROLIB_C12_LIBRARIES_H

#include "tavrolib/export.h"

/* A loaded library. */
typedef struct TavroModuleHandle *TavroModule;
/* An exported function, to be cast to its real type before it is called. */
typedef void (*TavroProc)(void);

#define C12_MAX_INFO_TEXT 220
#define C12_MAX_PREFIX 50

/* The function `name` that `module` exports, or null (also for a null
 * module or name). When the exact name is not exported and `anyCase` is
 * set, a spelling that differs only in the case of letters A to Z is
 * looked for: of the exported spellings, the one that changes the fewest
 * and earliest letters wins (the letters' case flips counted as the bits of
 * a number, from the first letter up, the smallest number). Names with no
 * letter or more than 31 letters get only the exact look-up. */
TAVRO_API TavroProc C12_GetProcAddress(TavroModule module, const char *name, TavroBool anyCase);

/* The information text of the library `file` for `kind` in `language` (0:
 * the current language). Without a module the file is loaded for the call
 * and released again, and the result is never null: the text copied into
 * a library-owned buffer of at most 220 characters, empty when the file is
 * no loadable library, has no information function or the function returns
 * null. With `module` (a library the caller has loaded from `file`) the
 * information function's own result is returned as it is, null included. */
TAVRO_API const char *C12_GetDllInfoStr(const char *file, int32_t kind, int32_t language, TavroModule module);

/* Sets the factory prefixes for every caller in the process (each cut to 50
 * characters; null: the empty text). */
TAVRO_API void C12_SetClassHyperNames(const char *createPrefix, const char *deletePrefix);

/* Calls the create function of `className` in `module` with the address of
 * `param` and returns its result; 0 when an argument is null or 0, the
 * combined name would be longer than 99 characters or the function is not
 * exported (no case-tolerant search). */
TAVRO_API int32_t C12_ClassCreate(const char *className, intptr_t param, TavroModule module);

/* The same with the delete function; nothing happens in those cases. */
TAVRO_API void C12_ClassDelete(const char *className, intptr_t param, TavroModule module);

/* Loads the library `file` (a relative name is taken from the application's
 * automatic path) into *slot, which must be empty, and creates the object
 * with C12_ClassCreate. 0 when the name is shorter than 3 characters,
 * className is null, param is 0, slot is null or already holds a module,
 * or the file is no loadable library (*slot stays null). The library stays
 * in the slot even when its factory is missing or fails; release it with
 * C12_DllClassDelete. */
TAVRO_API int32_t C12_DllClassCreate(const char *file, const char *className, intptr_t param, TavroModule *slot);

/* Calls the delete function, releases the library in *slot and empties the
 * slot. Nothing when className or param is null or 0, or the slot is null
 * or empty. */
TAVRO_API void C12_DllClassDelete(const char *className, intptr_t param, TavroModule *slot);

#endif
