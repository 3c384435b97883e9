/* Module C15, INI files: values of settings files in the INI format, read
 * and written through a small handle, and the merge of one INI file into
 * another.
 *
 * An INI file is 8-bit text in the library's code page: "[section]" lines
 * open sections, "key=value" lines hold values. Section and key names
 * compare ignoring letter case; blanks around names and values do not
 * count, and a value read as text loses one pair of enclosing quotes. A
 * missing file or key reads as the default. Lines are written with CR LF.
 *
 * Files may be shared with other programs: every write takes the file's
 * lock, starts from the file's current content and replaces the file whole,
 * so concurrent writers lose nothing and a crash leaves the old or the new
 * file. A read sees the file as it is at that moment. Paths may use '\' or
 * '/' as the separator.
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C15_INI_H
#define TAVROLIB_C15_INI_H

#include "tavrolib/export.h"

/* An open INI file, owned by the library from C15_IniOpen to C15_IniClose. */
typedef struct TavroIniFile *TavroIni;

/* Value kinds of C15_IniReadWrite. */
#define TAVRO_INI_BOOL 1    /* value: one byte, 0 or 1 */
#define TAVRO_INI_INT 2     /* value: int32_t, written as decimal text */
#define TAVRO_INI_TEXT 1000 /* + n: a text of at most n characters (0: unlimited) */

/* Opens `file` (it need not exist) into *handle. Fails when `handle` is null,
 * *handle is not null, or `file` is null or empty. */
TAVRO_API TavroBool C15_IniOpen(TavroIni *handle, const char *file);

/* Reads (write 0) or writes (write 1) the value `key` of `section`.
 *  kind 1: *value is one byte; read: the key as a number, not 0 gives 1;
 *    written as 0 or 1.
 *  kind 2: *value is an int32_t; read: the key as a decimal number (or
 *    hexadecimal after "0x" or "$"); written as decimal text.
 *  kind 1000 + n: value is a text buffer of n + 1 bytes (n 0: unlimited);
 *    read: the key's text cut to n characters; written: the buffer's text,
 *    at most n characters.
 * On a read the buffer's current content is the default: a missing key or
 * a value that is not a number leaves it as it is.
 * A write first clears the file's read-only state and fails when it stays
 * read-only; texts with line breaks, a key that is empty, holds '=' or
 * begins with '[' or ';', and a section name with ']' are not written.
 * Returns `value`, or null on failure, for any other kind, and for a null
 * or closed handle, section, key or value. *counter (when given) is
 * incremented on every call. */
TAVRO_API void *C15_IniReadWrite(TavroIni *handle, const char *section, const char *key, void *value,
                                 int32_t kind, TavroBool write, int32_t *counter);

/* Closes *handle and sets it to null; a null handle is ignored. */
TAVRO_API void C15_IniClose(TavroIni *handle);

/* Merges the INI file `source` into `target`. When target does not exist,
 * source is copied to it. Otherwise every key of every section of source is
 * written into target: with `overwrite` source's values win, without it
 * target keeps its own values and only gains the keys it lacks. The merge
 * happens in one write of target under its lock.
 * 1 on success; 0 when source cannot be read, target stays read-only or
 * cannot be written. */
TAVRO_API TavroBool C15_IniFilesMerge(const char *source, const char *target, TavroBool overwrite);

#endif
