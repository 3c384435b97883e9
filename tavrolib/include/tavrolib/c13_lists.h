/* Module C13, string lists: an in-memory table of rows of up to nine texts
 * kept sorted per column (a Seznam), and files of fixed-size text records.
 *
 * A Seznam is created with a maximum number of rows, a number of columns
 * (at most 9) and the size of its text store. Each column has its own
 * order of the rows: the position of a row in a column's order is the
 * position of its text in a case-insensitive sort under the user's locale.
 * Rows inserted with C13_InsertFirstRowTexts are fixed at the top of every
 * order and never sorted. Texts returned point into the list's store and stay
 * valid until the list is cleared or deleted.
 *
 * A text list file begins with a 256-byte header holding the tags
 * "<il:N>" (the record length N) and "<wc:1>" (wide records) and holds
 * records of N bytes (2N bytes when wide, UTF-16), each a text cut or padded
 * with zero bytes.
 *
 * The general conventions are those of c00_frame.h. */
#ifndef TAVROLIB_C13_LISTS_H
#define TAVROLIB_C13_LISTS_H

#include "tavrolib/export.h"

/* A Seznam, owned by the caller's variable from C13_SeznamCreate to C13_SeznamDelete. */
typedef struct TavroSeznamTable *TavroSeznam;
/* A text list file, owned from C13_TextListCreate to C13_TextListClose. */
typedef struct TavroTextListFile *TavroTextList;

#define C13_MAX_COLUMNS 9
#define C13_TEXT_LIST_HEADER 256
#define C13_MAX_RECORD_LENGTH 65536 /* longer records are refused */

/* ---- Seznam ---------------------------------------------------------------- */

/* Deletes the list in *list, then creates an empty one with room for
 * `maxRows` rows, `columns` columns (above 9 count as 9) and `textBytes`
 * bytes of texts with their terminators. Columns of 0 or less, or a
 * request the memory cannot hold, leave *list null. Returns 0. */
TAVRO_API int32_t C13_SeznamCreate(TavroSeznam *list, int32_t maxRows, int32_t columns, int32_t textBytes);

/* Frees the list and sets *list to null. Returns null. */
TAVRO_API TavroSeznam C13_SeznamDelete(TavroSeznam *list);

/* Adds a row with the texts of columns 0 to columns - 1 (null: empty; the
 * others are ignored) and sorts every column again. 0 when the list is
 * full, all its texts are empty or the store has no room for them. */
TAVRO_API TavroBool C13_AddRowTexts(TavroSeznam *list, const char *text0, const char *text1,
                                    const char *text2, const char *text3, const char *text4,
                                    const char *text5, const char *text6, const char *text7,
                                    const char *text8, const char *text9);

/* Adds a row as a fixed top row: it takes position 0 in every order and the
 * rows before it move down one place; no sorting. Fails as C13_AddRowTexts. */
TAVRO_API TavroBool C13_InsertFirstRowTexts(TavroSeznam *list, const char *text0, const char *text1,
                                            const char *text2, const char *text3, const char *text4,
                                            const char *text5, const char *text6, const char *text7,
                                            const char *text8, const char *text9);

/* The text of column `textColumn` of the row at `position` in the order of
 * column `orderColumn`; the empty text for any invalid argument. */
TAVRO_API const char *C13_GetTextFrom(TavroSeznam *list, int32_t position, int32_t textColumn,
                                      int32_t orderColumn);

/* Walks the order of `orderColumn` from the list's search position (from 0
 * with `restart`) and returns the first position whose text in `textColumn`
 * equals `text` over the shorter of the two lengths (ignoring letter case
 * unless `exactCase`; with `equalLength` the lengths must be equal too).
 * The search position then stays after the hit, so the next call finds the
 * next match. Without a match -1, and the search position returns to 0. */
TAVRO_API int32_t C13_SearchTextIndex(TavroSeznam *list, const char *text, int32_t textColumn,
                                      int32_t orderColumn, TavroBool restart, TavroBool equalLength,
                                      TavroBool exactCase);

/* Empties the text store, all rows and orders; the list stays usable. */
TAVRO_API void C13_ClearAllTexts(TavroSeznam *list);

/* ---- Text list files ------------------------------------------------------- */

/* Opens or creates a text list file. `file` null: a new random name in the
 * temporary folder; a name beginning with '$': that plain file name (no
 * folders) in the temporary folder. `fresh` deletes an existing file. An
 * existing file keeps its own record length and wide flag from its header
 * (a file that is shorter than a header or whose header gives no valid
 * length is not opened, and is left as it was); a new or empty file gets
 * the header with `recordLength` (1 to C13_MAX_RECORD_LENGTH) and `wide`.
 * Null on failure. */
TAVRO_API TavroTextList C13_TextListCreate(const char *file, int32_t recordLength, TavroBool fresh,
                                           TavroBool wide, int32_t reserved);

/* Appends one record with `text` (null: empty). */
TAVRO_API TavroBool C13_TextListAddItem(TavroTextList list, const char *text);

/* Reads record `index` (from 0) into `buffer` of `size` bytes (terminator
 * included), or with a null buffer into a library-owned buffer of at most
 * 268 characters. Null for an invalid handle, index or size. */
TAVRO_API const char *C13_TextListGetTextItem(TavroTextList list, int32_t index, char *buffer,
                                              int32_t size);

/* The file size less the header, 0 when shorter. */
TAVRO_API int32_t C13_TextListLen(TavroTextList list);

/* The number of whole records in the file. */
TAVRO_API int32_t C13_TextListCount(TavroTextList list);

/* The file name; the record length into *recordLength and the wide flag
 * into *wide when they are not null. Null for a null handle. */
TAVRO_API const char *C13_TextListFilenameParams(TavroTextList list, int32_t *recordLength,
                                                 TavroBool *wide);

/* Frees the handle; with `deleteFile` deletes the file too. */
TAVRO_API TavroBool C13_TextListClose(TavroTextList list, TavroBool deleteFile);

#endif
