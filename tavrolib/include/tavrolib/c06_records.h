/* Module C06, the record database: the examination records of all patients
 * as files under one database folder, and the sorted index files that list
 * the patients.
 *
 * Database paths: db is 0 (the main database) or 1. A path is held in the
 * zone's DbPath field and, as a fallback, in a library copy of up to 280
 * characters. Its folder is the DbRoot. Paths are written with '/'.
 *
 * Folder layout (application mode 2 in brackets):
 *   DbRoot           the index files, the sort table "_s16.tab", the
 *                    letter folders
 *   LetterFolder     DbRoot + "%04X" ("v%04X") of the first UTF-16 unit of
 *                    the surname (header item 128) + "/"
 *   PatientFolder    LetterFolder + PatientHash + "/"
 *   information file PatientFolder + "default.qdp": the patient's header
 *                    in short form
 *   record file      PatientFolder + "YYYYMMDDa0HHMMSS" + type (4,
 *                    right-aligned) + letter + code + "." + "qdb": 22
 *                    characters before the point. The code is '@' for a
 *                    record with data and 'A' for a link record; a search
 *                    mask writes letter and code as '?'. A type character
 *                    that could leave the folder ('/', '\\', below 32) is
 *                    written as '_'.
 *
 * Index files (all in DbRoot, "_f01" + kind + ".fbd", ".vbd" in mode 2,
 * ".xbd" in other modes): kind 'p' patients by name (sorted from position
 * 0), 'i' by identifier (from 50, mode 2: 70), 'v' by second identifier
 * (mode 2 only, from 50). Layout, little-endian:
 *      0  8  "QDBif01" and a terminator
 *     10  4  header size, 16384
 *     20  1  1 when entries are UTF-16
 *     21  1  1 when "ch" sorts as one letter in this database
 *     24  4  entry length in bytes (at most 519)
 *     others zero, up to 16384; then the entries, each scrambled by XOR
 *     with one key byte for even and another for odd byte positions.
 * The `length` argument of the index functions counts characters (UTF-16
 * units when `wide`); the file holds length (wide: 2 x length) bytes per
 * entry. A file is rewritten whole into a temporary file of its own beside
 * it, flushed and renamed over the old one, under a lock of the folder
 * ("_f01.lck", an open-file-description record lock), so programs that
 * insert at the same time lose no entry and a crash leaves the old or the
 * new file.
 *
 * Patient entry (UTF-16, no terminator): surname 30, first name 20, (mode
 * 2: second identifier, item 233, 20), identifier (item 232) 20 (mode 2:
 * 40); in each field everything from the first character below 32 on is a
 * space. 70 units (mode 2: 110).
 *
 * Sort order: each UTF-16 unit has a 16-bit weight from the sort table
 * "_s16.tab" (65536 little-endian weights; without a table every unit
 * weighs its own value). The weight used is the table value with bit 0
 * cleared; a space weighs 1; weight 0 ends a comparison. With ch-sorting
 * on, "ch" (any case) weighs (weight of 'I') - 1 and counts as one unit.
 *
 * Text results live in a library buffer per function, valid until its next
 * call. The compiled-in copy of the library refuses every non-empty
 * database path (C06_TestAllowedDrive), so the tools never write records. */
#ifndef TAVROLIB_C06_RECORDS_H
#define TAVROLIB_C06_RECORDS_H

#include "tavrolib/export.h"

#include <uchar.h>

#define C06_INDEX_HEAD_SIZE 16384
#define C06_MAX_ENTRY_BYTES 519
/* Position of a binary search in an empty or missing file. */
#define C06_NOT_IN_EMPTY 2147483647

/* ---- Database paths ------------------------------------------------------ */

/* The path of database db: the zone's DbPath when it is set there, else the
 * library copy; empty for a db other than 0 and 1. */
TAVRO_API const char *C06_GetDbPath(int32_t db);
/* Stores the folder part of `path` (with one trailing '/') in the library
 * copy and, where this program may, in the zone. Returns the number of
 * characters stored, 0 when refused (db not 0 or 1, a folder of more than
 * 280 characters). An empty or null path clears it. */
TAVRO_API int32_t C06_SetDbPath(int32_t db, const char *path);
/* Special folder 5006 + "QdData/" ("QdvData/" in application mode 2), or
 * "/" + that name when the special folder is not available. */
TAVRO_API const char *C06_GetRecomendedDbPath(void);
/* 0 invalid (empty or over 64 characters, or none of the forms below), 1
 * a drive letter and colon, 2 begins with '\\', 3 begins with '/'; null
 * gives 64, the longest path accepted. */
TAVRO_API int32_t C06_TestDbPathRoot(const char *path);
/* Configurable names, up to 18 characters each: which 1 record file
 * extension ("qdb"), 2 information file extension ("qdp"), 3 information
 * file base name ("default"), 4 temporary extension ("$$$"). A non-null
 * `value` replaces the name; a value with a separator, a character below
 * 32, or "." or ".." is refused. Returns the current name; null for another
 * `which`. */
TAVRO_API const char *C06_GetSetDbFullDataFileExtension(int32_t which, const char *value);
/* Whether the record database may use `path` for `purpose` (16 read, 17
 * write): every non-empty path in the shared library, only an empty one in
 * the compiled-in copy. */
TAVRO_API TavroBool C06_TestAllowedDrive(const char *path, int32_t purpose);

/* ---- Folders and file names ---------------------------------------------- */

/* level -2 DbRoot, -1 LetterFolder, 0 PatientFolder of the current patient,
 * each with `file` appended (null: nothing). Null when the path is not set,
 * no header is open, the result would exceed 265 characters, or `file`
 * holds a separator or is "." or "..". */
TAVRO_API const char *C06_GetDbFolderFile(int32_t db, const char *file, int32_t level);
/* The information file of the current patient; a negative db gives the
 * file name alone. */
TAVRO_API const char *C06_GetInfoPathFileName(int32_t db);
/* The record file name of the current record: with `useCodes` false letter
 * and code are '?'; `infoFile` gives the information file name instead;
 * `inFolder` puts it into the PatientFolder; `temporary` uses the
 * temporary extension. Null when no header is open or the folder is
 * unknown. */
TAVRO_API const char *C06_GetRecordFileName(int32_t db, TavroBool useCodes, TavroBool infoFile,
                                           TavroBool inFolder, TavroBool temporary);
/* kind 1 record name, 2 information name, 3 record mask, 4 information
 * name, 5 the existing record file that the mask finds, 6 the existing
 * information file; null when 5 or 6 find nothing or for another kind. */
TAVRO_API const char *C06_GetRecordFileName2(int32_t db, int32_t kind, TavroBool inFolder,
                                            TavroBool temporary);
/* The record code of a record file name (its 22nd character, upper-cased);
 * 0 for a name of 25 characters or less. Folders before the name are
 * ignored. */
TAVRO_API char C06_GetZastupFromFilename(const char *name);
/* PatientHash: "%04X%04X%04X%02X%04X%04X%04X%04X%04X%04X" of the first
 * units of surname, first name and identifier, the text length mod 255 and
 * five sums over the text "surname first identifier" (in application mode
 * 2 also " second" when the second identifier is not empty). Null
 * arguments count as empty. */
TAVRO_API const char *C06_GetPacHashString(const char16_t *surname, const char16_t *firstName,
                                          const char16_t *identifier, const char16_t *secondIdentifier);
/* PatientHash of the current header (items 128, 190, 232 and 233); null
 * when no header is open. */
TAVRO_API const char *C06_GetHlavickaHashString(void);
/* Whether the PatientFolder exists, creating it (with its parents when
 * `createParents`) when `create`. */
TAVRO_API TavroBool C06_CreateSwitchDbFolder(int32_t db, TavroBool create, TavroBool createParents);

/* ---- Index files ---------------------------------------------------------- */

/* The path of index file `kind` ('p', 'i', 'v', '1'..'7') of db into
 * `buffer` (`size` bytes with the terminator). Null when it does not fit,
 * the path is not set or the kind is unknown. With the temporary index
 * mode on the file lies in the path system's folder 11. */
TAVRO_API char *C06_GetDbIndexFileName(int32_t db, int32_t kind, char *buffer, int32_t size);
/* Turns the temporary index mode on (1) or off (0; other values keep it);
 * `reset` forgets the folder. Returns the temporary index folder (created
 * when missing), empty while the mode is off. */
TAVRO_API const char *C06_DbIdxTempMode(int32_t on, TavroBool reset);
/* Whether `file` (null: the last one read) begins with a valid index
 * header; sets the ch-sorting switch from it and disables C06_SetRaditCh. */
TAVRO_API TavroBool C06_GetDbheader(const char *file);
TAVRO_API int32_t C06_GetDbSeznamHeadLen(void);
/* The number of entries; 0 for a missing file or one shorter than the
 * header, -1 for a broken header, -2 when the file's entry length is not
 * `length` characters or its last entry is cut short. */
TAVRO_API int32_t C06_GetPocetPolozek(const char *file, int32_t length, TavroBool wide);
/* Entry `index` unscrambled, followed by a terminator, in a library
 * buffer; null when it cannot be read. */
TAVRO_API const void *C06_NactiPolozku(const char *file, int32_t index, int32_t length, TavroBool wide);
/* Inserts `entry` before position `index` (2147483647 means 0); a missing
 * or too short file gets a fresh header. 1 done; 0 for a negative index,
 * one above 2147483645 or beyond the last entry, an entry of 520 bytes or
 * more, a file that is not an index of this entry length, or any read or
 * write failure (the file is then as it was). */
TAVRO_API int32_t C06_VlozPolozku(const char *file, int32_t index, const void *entry, int32_t length,
                                 TavroBool wide);
/* Removes entry `index`; 1 done, 0 as for C06_VlozPolozku or when there is
 * no such entry. */
TAVRO_API int32_t C06_ZrusPolozku(const char *file, int32_t index, int32_t length, TavroBool wide);
/* Binary search of `key` (compared from position `start`): -(i + 1) when
 * entry i equals it, i + 1 when not found, i being where it belongs;
 * 2147483647 for a missing or empty file; 0 for a file that is not an
 * index of this entry length. */
TAVRO_API int32_t C06_PoradiPolozkyPlus1(const char *file, const void *key, int32_t length, int32_t start,
                                        TavroBool wide);
/* |C06_PoradiPolozkyPlus1| - 1. */
TAVRO_API int32_t C06_PoradiPolozky(const char *file, const void *key, int32_t length, int32_t start,
                                   TavroBool wide);
/* Linear search from entry 0 while the key is larger: i + 1 for a match at
 * entry i, -(i + 1) when the key is smaller than entry i, -1 when the
 * entries run out. */
TAVRO_API int32_t C06_HledejPolozkuLin(const char *file, const void *key, int32_t length, int32_t start,
                                      TavroBool wide);

/* ---- Sort order ------------------------------------------------------------ */

/* Compares `length` characters of a and b cyclically from `start` (start
 * >= length counts as 0): -1, 0 or 1. 8-bit texts are widened through the
 * library's code page. A null a with b present gives -1, b null gives 1
 * when a is present, 0 when both are null. */
TAVRO_API int32_t C06_StringWideSort(const void *a, const void *b, int32_t length, int32_t start,
                                    TavroBool wide);
/* The weight of one UTF-16 unit. */
TAVRO_API int32_t C06_WideSort(int32_t unit);
/* DbRoot + "_s16.tab". */
TAVRO_API const char *C06_GetWideSortTableFile(int32_t db);
/* Loads the sort table once (until C06_CloseWideSortTable): creates DbRoot
 * when missing, takes the first "_s16.tab" of DbRoot, the shared folder,
 * the application folder, or the application's own name with extension
 * "tab", copying one found elsewhere into DbRoot. A file that is not
 * exactly 131072 bytes is not used. When DbRoot has no letter folder yet,
 * an all-blank patient goes into the indexes, and the current patient's
 * folder and information file are created. True when the table is loaded
 * (identity weights count); 0 while loading is in progress. */
TAVRO_API TavroBool C06_OpenWideSortTable(int32_t db, int32_t reserved);
TAVRO_API void C06_CloseWideSortTable(void);
/* The ch-sorting switch. C06_SetRaditCh works only while enabled (reading
 * an index header disables it); C06_SetRaditChForced always works. Both
 * return the switch afterwards. */
TAVRO_API TavroBool C06_GetRaditCh(void);
TAVRO_API TavroBool C06_SetRaditCh(TavroBool on);
TAVRO_API TavroBool C06_SetRaditChForced(TavroBool on);
TAVRO_API TavroBool C06_GetRaditChSwEnabled(void);

/* ---- Patients --------------------------------------------------------------- */

/* The current patient's entry, with a terminator; null when no header is
 * open. */
TAVRO_API const char16_t *C06_CreatePacIdItemWideText(void);
/* Puts the current patient into the database: the entry into the indexes
 * ("v" in mode 2, "i", "p") where it is missing, the PatientFolder and,
 * when missing, the information file. 0 failed, 1 added, 2 the folder
 * existed before. */
TAVRO_API int32_t C06_PacientDoBase(int32_t db);
/* what 1: the number of patients (entries of the "p" index); else 0. */
TAVRO_API int32_t C06_GetDatabaseInfo(int32_t db, int32_t what);
/* The mode flags (bit 1: keep the record queue): `set` replaces them with
 * `flags`. Returns the flags. */
TAVRO_API int32_t C06_Mode(int32_t flags, TavroBool set);

#endif
