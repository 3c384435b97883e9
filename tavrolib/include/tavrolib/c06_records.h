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

/* ---- Records -------------------------------------------------------------- */

/* Saving (the current header names the patient and the record):
 * a non-zero `letter` goes to item 2055, a non-empty `type` to item 2048;
 * `link` > 0 makes a link record (code 'A', only the header), 0 a record
 * with data (code '@'), a negative link keeps the code; a record without a
 * date gets now, a type without a visible character "____", the processing
 * time becomes now. The record is written whole into its temporary file,
 * flushed, and renamed over the old file of the same record (any letter and
 * code), whose other names are removed afterwards: a crash leaves the old or
 * the new record. A new record starts locked, a replaced one keeps its lock.
 * The saved record becomes the current record; the header goes to the zone
 * and the database program hears data action 1 (6 with `variant`).
 * Without data and link only the patient is entered. True when saved. */
TAVRO_API TavroBool C06_SaveBufferToDataBase(int32_t db, const void *data, int32_t size, TavroBool variant,
                                            char letter, const char *type, int32_t link);
/* One piece of a record's data: `size` bytes at `data`. */
typedef struct TavroDataPiece {
    const void *data;
    int32_t size;
} TavroDataPiece;
/* C06_SaveBufferToDataBase with the data given as `count` pieces, written
 * one after another as if they were one buffer: the same file, byte for
 * byte, and the same crash safety, without the caller joining the pieces.
 * A piece list the record cannot be made of (none, a piece without data or
 * of length 0, a negative size, pieces of more than 2^31 - 1 bytes in all)
 * is refused before anything is written: false, and a warning naming the
 * reason goes to the error outputs. A link record (`link` > 0) takes no
 * data: the pieces are checked but not written. */
TAVRO_API TavroBool C06_SavePiecesToDataBase(int32_t db, const TavroDataPiece *pieces, int32_t count,
                                            TavroBool variant, char letter, const char *type, int32_t link);
/* The same with the data from `file`. A file that already begins with a
 * header is taken whole; `headerMode` 2 then reloads the header from it,
 * and modes 2 and 3 write the prepared header over the copy's. The source
 * is deleted when db carries a flag in its upper 16 bits (never when it is
 * the record file itself). */
TAVRO_API TavroBool C06_SaveFileToDataBase2(int32_t db, const char *file, TavroBool variant, char letter,
                                           const char *type, int32_t link, int32_t headerMode);
/* C06_SaveFileToDataBase2 with header mode 2 (3 for the program "dorvan"). */
TAVRO_API TavroBool C06_SaveFileToDataBase(int32_t db, const char *file, TavroBool variant, char letter,
                                          const char *type, int32_t link);
/* Writes a link record of the current record (only its header): 0 saved,
 * 1000 failed. Item 2053 keeps its value. */
TAVRO_API int32_t C06_SaveDbLinkFile(int32_t db, TavroBool variant, char letter, const char *type);
/* Puts back the header as the last save backed it up. */
TAVRO_API TavroBool C06_RestoreHlavickaAfterSave(void);
/* Imports a file that carries a header (a full record or a patient's
 * short header) as the record or information file its header names, by
 * copying or (`move`) moving it. `outName` (260 bytes, may be null)
 * receives the target, empty on failure. */
TAVRO_API TavroBool C06_ImportFileToDataBase2(int32_t db, const char *file, TavroBool variant, TavroBool move,
                                             int32_t reserved, char *outName);
TAVRO_API TavroBool C06_ImportFileToDataBase(int32_t db, const char *file, TavroBool variant, TavroBool move,
                                            int32_t reserved);
/* Packed multi-file records need the optional data-saving extension, which
 * this library never has: they fail (0). */
TAVRO_API TavroBool C06_SaveMultiFilesToDataBase(int32_t db, const char *files, TavroBool variant, char letter,
                                                const char *type);
TAVRO_API TavroBool C06_SaveMultiFilesToDataBase2(int32_t db, const char *files, TavroBool variant, char letter,
                                                 const char *type, int32_t flags);
TAVRO_API int32_t C06_SaveMultiFilesToDbMode(int32_t mode);
TAVRO_API TavroBool C06_ExtractFromDatabaseToMultiFiles(int32_t db, const char *folder);
/* Extracting the current record: every lock of the lock list is released,
 * the header is refreshed from the zone, the record file is found, locked
 * through the lock list and made the current record, its header loaded;
 * then its data (from byte 8192, or the whole file `withHeader`) replaces
 * `destination` / fills `buffer` (at most `size` bytes). */
TAVRO_API TavroBool C06_ExtractFromDatabaseToFile(int32_t db, const char *destination, TavroBool withHeader);
/* The number of bytes read, 0 on failure. */
TAVRO_API int32_t C06_ExtractFromDatabaseToBuffer(int32_t db, void *buffer, int32_t size, TavroBool withHeader);
/* The data size of the current record (the whole file with `whole`); -1
 * when it has no file. */
TAVRO_API int64_t C06_GetRecLenFromDataBase(int32_t db, TavroBool whole);

/* ---- Deleting ------------------------------------------------------------- */

/* Deletes the current record's file (asking through the locked-record
 * panels when it is locked); data action 2 (7 with `variant`). */
TAVRO_API TavroBool C06_DeleteRecFromDataBase(int32_t db, TavroBool variant);
/* Deletes `file`: `force` unlocks it first, `ask` shows the locked-record
 * panels for a locked file; otherwise a locked file stays. The record's
 * cache files go with it. */
TAVRO_API TavroBool C06_DeleteRecord(const char *file, TavroBool ask, TavroBool force);
/* Removes the files of the current record date-time and type: those with
 * code '@' (`data`) or 'A' (`link`), with `both` also their temporary
 * names; `cache1` / `cache0` remove the cache header files and the cache
 * data folder. The number of files removed. */
TAVRO_API int32_t C06_DeleteOldRecord(int32_t db, TavroBool data, TavroBool link, TavroBool both,
                                     TavroBool cache1, TavroBool cache0);
/* Removes the current patient's folder: 3 when it holds files and
 * `deleteContent` is off, 1 with `onlyTest` when they would be deleted;
 * otherwise its files are deleted (locked ones stay), the folder and an
 * empty letter folder removed: 1, or 2 when it held no files; 0 when there
 * is no folder name or content remains. */
TAVRO_API int32_t C06_DeleteDbFolder(int32_t db, TavroBool deleteContent, TavroBool onlyTest);

/* ---- Locks ---------------------------------------------------------------- */

/* A record is locked when its file is read-only (no write permission). */
TAVRO_API TavroBool C06_IsLocked(const char *file);
/* `lock` makes an existing file read-only and, with `useQueue`, adds it to
 * the lock list ("$kartex_lock_qeue.tmp" in the temporary folder); unlock
 * makes it writable and, with the queue, unlocks every file of the list and
 * deletes the list (a null file: only that). True when done. */
TAVRO_API TavroBool C06_LockFile(const char *file, TavroBool lock, TavroBool useQueue);
/* Tells the user that `file` is locked: 4 when it is missing or not
 * locked; otherwise the message panel, with the extra button (when enabled
 * and `allowMore`) that leads to unlocking after a confirmation. 4 when it
 * was unlocked, 1 when it stayed locked after the attempt; else 1 for kind
 * 1, 2 for other kinds. */
TAVRO_API int32_t C06_LockedRecordInfoAction(const char *file, TavroBool allowMore, int32_t kind);
TAVRO_API TavroBool C06_LockedRecordInfoSetMoreButt(TavroBool on);

/* ---- Record queue ----------------------------------------------------------- */

/* In queue mode (C06_Mode bit 1) the current record goes into the seven
 * queue indexes '1'..'7' where it is missing; true when an entry was
 * added. */
TAVRO_API TavroBool C06_VlozZaznamDoFronty(int32_t db);
/* Decodes a queue entry (96 UTF-16 units): names and identifier (UTF-16,
 * 31/21/21 units), date yyyymmdd, time hhmmss, type (5 bytes), letter,
 * mask and number. Any output may be null. False for a null entry or an
 * unknown kind. */
TAVRO_API TavroBool C06_FrontaItemDecode(const char16_t *entry, int32_t reserved, char16_t *surname,
                                        char16_t *firstName, char16_t *identifier, int32_t *date, int32_t *time,
                                        char *type, char *letter, int32_t *mask, int32_t *number,
                                        int32_t reserved1, int32_t reserved2, int32_t reserved3, int32_t reserved4,
                                        int32_t reserved5);
/* Makes entry `index` of queue `kind` (1..7) of database 0 the current
 * header (cleared first) and returns the record file it names, or null. */
TAVRO_API const char *C06_FrontaLineHlavicka(int32_t index, int32_t kind, int32_t reserved);

/* ---- Tests of a database ---------------------------------------------------- */

/* -1 no path, -2 no folder, -3 no letter folder, -4 an index file missing,
 * -5 their entry counts differ, -7 no sort table, -6 fewer patients than
 * letter folders; otherwise the number of patients (also into `count`,
 * which is set unless one of the first five tests failed). */
TAVRO_API int32_t C06_DbIntegrityFastCheck(int32_t db, int32_t *count);
/* 0 DbRoot missing, 1 present but not writable, 3 writable; `error` (may be
 * null) the system's error code when not 3. */
TAVRO_API int32_t C06_TestDataBaseAccessibility(int32_t db, int32_t *error);
/* Copies of one record: a save puts the record in place under its name
 * (the letter or code may be new) before it removes the old names, so a
 * writer that dies in between leaves two files of one record date-time and
 * type. The newest copy (latest modification time; of equal times the
 * greatest name) is the record: every function that finds a record takes
 * it. This removes the older copies from every patient folder of db, under
 * the lock that record writers hold (the next writer after a killed one
 * removes them from the folder it names). Returns how many were removed;
 * -1 when db has no database folder, the folder may not be written or the
 * lock cannot be taken. */
TAVRO_API int32_t C06_RemoveOlderRecordCopies(int32_t db);
/* The index that changed since the last call: '7'..'1' (queue mode), 3
 * ("v"), 2 ("i"), 1 ("p"), 0 none. `reset` forgets the times. */
TAVRO_API int32_t C06_TestDbIndexChange(int32_t db, TavroBool reset);

/* ---- Record data cache ------------------------------------------------------ */

/* Caching is on when mode is not 0 and both folders are set; with
 * `readCommandLine` "/xbcfl:" (mode), "/xbccp:" (cache folder) and
 * "/xbcdp:" (data folder) are taken from the command line. Mode bit 1
 * selects cache header kind 0. Returns whether caching is on. */
TAVRO_API TavroBool C06_DataCachingInit(int32_t mode, TavroBool readCommandLine);
TAVRO_API TavroBool C06_SetDataCachingPaths(const char *cacheFolder, const char *dataFolder);
TAVRO_API TavroBool C06_SetDataCachingPathForDeleting(const char *cacheFolder);
/* Cache folder + type + "_" + PatientHash + "#%08d-%06d" (date, time; both
 * 0: the record's) + ".cf0" (kind 0), ".cf1" (1), "/" (2, the cache data
 * folder), ".cf#" (3), ".cf*" (4). Null arguments come from the header. */
TAVRO_API const char *C06_GetCachePathFile(int32_t kind, const char16_t *surname, const char16_t *firstName,
                                          const char16_t *identifier, const char16_t *secondIdentifier,
                                          int32_t date, int32_t time, const char *type);
/* Moves (or copies) the data folder into the cache and saves the header
 * scrambled with `key` as the cache header: 1 done, 2 data folder empty, 3
 * missing or copy failed, 4 header not saved. */
TAVRO_API int32_t C06_MoveDataToCache2(int32_t db, TavroBool move, int32_t key);
TAVRO_API int32_t C06_MoveDataToCache(int32_t db, TavroBool move);
/* Empties the data folder and copies the cache back: 1 done; 2 nothing
 * cached and the record has no file; 0 nothing cached. */
TAVRO_API int32_t C06_MoveDataFromCache(int32_t db);
TAVRO_API TavroBool C06_DeleteCacheFile(int32_t db);
/* 1 the cache is newer (or the record is only a header), 0 equal, -1 older
 * or unavailable. */
TAVRO_API int32_t C06_CompareCachingTime(int32_t db, int32_t key);

/* ---- Texts ------------------------------------------------------------------ */

/* kind 1: the 12-bit mask of the header as text; kind 2: entry `n` (0..4) of
 * the names of item 2139, replaced by `text` when it is not null. */
TAVRO_API const char *C06_ProcessText(int32_t kind, int32_t n, const char *text);
TAVRO_API const char16_t *C06_WProcessText(int32_t kind, int32_t n, const char16_t *text);
/* Always true. */
TAVRO_API TavroBool C06_Init(int32_t reserved1, int32_t reserved2, int32_t reserved3, int32_t reserved4);

#endif
