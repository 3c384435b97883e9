/* Export marker of the common library's C interface.
 *
 * Every Cnn_ function is declared with TAVRO_API: it has C linkage and is the
 * only kind of symbol that lib_tavrolib.so makes visible. Everything else in
 * the library is compiled with hidden visibility. */
#ifndef TAVROLIB_EXPORT_H
#define TAVROLIB_EXPORT_H

#include <stdint.h>

#ifdef __cplusplus
#define TAVRO_EXTERN_C extern "C"
#else
#define TAVRO_EXTERN_C
#endif

/* Inside the library each function is compiled as a hidden inner function
 * that the exported one calls under a guard against exceptions. */
#ifdef TAVRO_GUARDED_INSIDE
#define TAVRO_API TAVRO_EXTERN_C __attribute__((visibility("hidden")))
#else
#define TAVRO_API TAVRO_EXTERN_C __attribute__((visibility("default")))
#endif

/* A truth value: one byte, 0 false, 1 true; of an argument only the low byte is read. */
typedef uint8_t TavroBool;

/* A window handle: a number unique in the user's session, 0 = none, carried pointer-sized. */
typedef uintptr_t TavroWindow;

#endif
