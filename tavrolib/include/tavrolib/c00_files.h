/* Module C00, files and folders: splitting paths, copying, moving and
 * deleting files and trees with version and date rules, joining, loading and
 * saving files, listing folders by mask, attributes, times, executable kinds
 * and free space.
 *
 * The conventions of c00_frame.h apply. In addition:
 *  - A path may separate its folders with '/' or '\' (data and scripts
 *    written on Windows use '\'); paths the library writes use '/', except
 *    where a function below keeps the path's own separator. An absolute path
 *    begins with a separator. A drive "X:" and the UNC prefix "\\" are
 *    recognised as text but name no place on this system.
 *  - Paths hold at most 260 characters; a path of 260 or more is refused
 *    (empty result, or the failure result of the function).
 *  - Names compare case-sensitively on disk; a file named in another letter
 *    case than it has is still found when no file of that exact name exists.
 *  - A mask is a file name with '*' (any characters) and '?' (any one
 *    character), compared ignoring letter case; "*.*" matches every name,
 *    also one without a point.
 *  - Attributes are the Windows attribute bits: read-only (1) is a file
 *    without any write permission bit, and it is exact (the record
 *    database locks records with it); hidden (2) is a name that begins with
 *    a point and follows the name; system (4) and archive (0x20) are kept as
 *    extended attributes where the file system has them; folder (0x10);
 *    normal (0x80) when a file has none of the others.
 *  - Dates and times are the integer encodings of c00_time.h (YYYYMMDD,
 *    HHMMSS) in local time.
 *  - Functions that write first report the write to the path system's
 *    forbidden-write warning. */
#ifndef TAVROLIB_C00_FILES_H
#define TAVROLIB_C00_FILES_H

#include "tavrolib/c19_filescan.h"
#include "tavrolib/export.h"

/* ---- Paths and names ---------------------------------------------------- */

/* Kind bits of C00_ZjistiCestuJmeno that choose the separator written. */
#define C00_PATH_SLASH 0x40000000
#define C00_PATH_BACKSLASH 0x20000000

/* A part of `path`, chosen by `kind`:
 *   0 the last component (after the last separator or a drive's colon),
 *     without a trailing point;
 *   1 the same without its extension;
 *   2 the extension, without its point (a point that begins the component,
 *     as in ".profile", begins no extension);
 *  10 the folder part with one trailing separator, empty when there is no
 *     separator;
 *  11 the folder part without the trailing separator;
 *  20 the whole path with exactly one trailing separator, 21 without one;
 *     both only for a path that begins with a point, a drive, or a
 *     separator, and empty otherwise.
 * A path that begins with a point keeps its first two characters out of the
 * search for points and separators (".", ".."). Every separator of the
 * result is written as the first separator of the path ('/' when it has
 * none), or as C00_PATH_SLASH / C00_PATH_BACKSLASH in `kind` demand. Into
 * `out` (at most `max` characters, negative: 260) or, when `out` is null,
 * into a library buffer of 260 characters; returns the text. */
TAVRO_API const char *C00_ZjistiCestuJmeno(const char *path, int32_t kind, char *out, int32_t max);

/* The folder part with its trailing separator (kind 10). */
TAVRO_API const char *C00_GetPath(const char *path, char *out, int32_t max);

/* Turns `path` in place into the path as a folder with one trailing
 * separator (kind 20; the buffer must hold 261 characters). Returns `path`. */
TAVRO_API char *C00_StrFolderCorrection(char *path);

/* The last component after one trailing separator is removed, as it is
 * written; into `out` (at most `max` characters) when given, otherwise into
 * a library buffer. */
TAVRO_API const char *C00_GetFileFolderFromPath(const char *path, char *out, int32_t max);

/* `path` without its last component (after one trailing separator is
 * removed), keeping the separator before it. Paths of two characters or
 * fewer come back unchanged. */
TAVRO_API const char *C00_GetParentFolder(const char *path);

/* `path` with its extension replaced by `ext` (a point is put before an
 * `ext` that has none; an empty `ext` removes the extension). Empty when the
 * result would exceed 260 characters. */
TAVRO_API const char *C00_ExtensionChange(const char *path, const char *ext);

/* 1 when the extension of `path` (kind 2) equals `ext` (with or without its
 * point), letter case ignored, comparing 50 characters. */
TAVRO_API TavroBool C00_TestExtension(const char *path, const char *ext);

/* kind 0: returns `path`; kind 1: the short form of the path, which here is
 * the path itself, into `out`, and returns `out`; kind 2: writes the path in
 * double quotes into `out`; kind 3: the same only when it holds a blank,
 * otherwise the path as it is. Kinds 2 and 3 return null. */
TAVRO_API const char *C00_ModifyPathName(const char *path, char *out, int32_t max, int32_t kind);

/* Drive types (the numbering of Windows). */
#define C00_DRIVE_UNKNOWN 0
#define C00_DRIVE_NO_ROOT 1
#define C00_DRIVE_REMOVABLE 2
#define C00_DRIVE_FIXED 3
#define C00_DRIVE_REMOTE 4
#define C00_DRIVE_CDROM 5
#define C00_DRIVE_RAMDISK 6

/* The root of a path: "X:\" for a drive letter alone or "X:"; the
 * separator for an absolute path; two separators, the server name and one
 * separator for a UNC path; empty for a relative path. The prefixes
 * "\\?\UNC\" and "\\?\" are removed first. `backslash` and `slash` choose
 * which characters count as separators (neither: both). Without
 * `withSeparator` the trailing separator is removed (a root that is only a
 * separator stays). *driveType receives the root's drive type. */
TAVRO_API const char *C00_GetRootPath(const char *path, TavroBool withSeparator, TavroBool backslash,
                                      TavroBool slash, int32_t *driveType);

/* The drive type of the file system that holds `path` (its nearest existing
 * folder; an empty path: the current folder): removable, fixed, remote
 * (also any UNC path), CD-ROM (iso9660, udf), RAM disk (tmpfs, ramfs),
 * unknown for the kernel's own file systems, no root for a drive letter. */
TAVRO_API int32_t C00_GetDriveType(const char *path);

/* The mount point (with a trailing '/') of the `n`-th (from 1) mounted file
 * system of drive type `type`, in the order of the mount table; with
 * `withLabel` only those with a volume label count. Drive letters name no
 * place here, so `first` and `last` are not read. Null when there is none. */
TAVRO_API const char *C00_GetDriveTypePath(int32_t type, TavroBool withLabel, int32_t n, char first,
                                           char last);

/* The volume label of the file system that holds `path` (null when it has
 * none), its serial number (the file system id) and its drive type. */
TAVRO_API const char *C00_GetVolumeInfo(const char *path, uint32_t *serial, int32_t *driveType);

/* ---- Files and folders -------------------------------------------------- */

/* folder 0: 1 when `name` names an existing file (a relative name is first
 * looked up by the path system's automatic path); folder 1: 1 when it names
 * an existing folder. */
TAVRO_API TavroBool C00_FindFileFolder(const char *name, TavroBool folder);
TAVRO_API TavroBool C00_IsFile(const char *name);
TAVRO_API TavroBool C00_IsFolder(const char *name);

/* Facts about a file or folder (one trailing separator removed); -1 when it
 * does not exist.
 *  kind 0: the size when below 2 GB, otherwise -1, or -2 when both outputs
 *    are given; *o1 and *o2 receive the low and high 32 bits of the size;
 *  kinds 11..16: the last-write (11, 12), creation (13, 14) and last-access
 *    (15, 16) time, YYYYMMDD for odd kinds and HHMMSS for even kinds; *o1
 *    and *o2 receive the low and high half of the local time in 100 ns
 *    since 1601; a result below 1 gives -1 (or -2 with outputs);
 *  kind 50: the attributes;
 *  kind 100: bit 0 a folder, bit 1 read-only.
 * A folder has the size 0. */
TAVRO_API int32_t C00_GetFileParameters(const char *path, int32_t kind, uint32_t *o1, uint32_t *o2);

/* The attributes of a file or folder (one trailing separator removed); -1
 * when it does not exist. */
TAVRO_API int32_t C00_GetFileFolderAttributes(const char *path);
/* Sets read-only, system and archive as `attributes` say (hidden follows the
 * name and is not changed); -1 writes nothing. 1 on success. */
TAVRO_API TavroBool C00_SetFileFolderAttributes(const char *path, int32_t attributes);

/* Whether an existing file is read-only; 0 when it does not exist. */
TAVRO_API TavroBool C00_GetFileReadOnly(const char *file);
/* Makes an existing file read-only or writable; 1 when it is so afterwards
 * (also when nothing needed changing). */
TAVRO_API TavroBool C00_SetFileReadOnly(const char *file, TavroBool on);
/* The same for every file that matches `mask` (a mask ending in a separator
 * means every file of that folder); 1 when all succeeded. */
TAVRO_API TavroBool C00_SetMultiFileReadOnly(const char *mask, TavroBool on);

/* Sets the last-write (which 11 or 12) or last-access (15 or 16) time of
 * `file` from a local date and time; the creation time (13, 14) cannot be
 * set here and stays. Always returns 0. */
TAVRO_API int32_t C00_SetFileTime(const char *file, int32_t date, int32_t time, int32_t which);

/* Compares the last-write times to the minute: 1 when `a` is newer, -1 when
 * `b` is newer, 0 when equal; -10 when neither exists, -2 when only `b`
 * exists, 2 when only `a` exists; -100 when a time cannot be converted. */
TAVRO_API int32_t C00_CompareFileWriteTime(const char *a, const char *b);

/* -10, -2 or 2 as above when a file is missing. When both are executables
 * of the same kind (100, 105, 110 or 115), their file versions decide: 1
 * when `a` is newer, -1 when `b` is. Otherwise, or with equal versions: 0,
 * or with `withTime` the write-time comparison and, when that is 0, the
 * sizes (1 when `a` is larger, -1 when smaller). */
TAVRO_API int32_t C00_CompareFileVersions(const char *a, const char *b, TavroBool withTime);

/* Executable kinds. */
#define C00_EXEC_NONE 0
#define C00_EXEC_COM 85
#define C00_EXEC_EXE_UNREAD 100
#define C00_EXEC_DOS 105
#define C00_EXEC_PROGRAM 110
#define C00_EXEC_LIBRARY 115

/* The kind of executable `file` is: 85 a file of at most 65535 bytes named
 * ".COM"; for a file that cannot be read, 100 when named ".EXE", 115 when
 * named ".DLL", else 0; a file that begins with "MZ": 105 when it is a DOS
 * program, 115 for a PE library (or a PE file named ".DLL"), else 110; an
 * ELF file: 110 for a program, 115 for a shared object this machine can
 * load, 110 for one built for another machine; anything else 0. */
TAVRO_API int32_t C00_TestExecFileType(const char *file);

/* 1 when `a` and `b` are one and the same file or folder: the same kind, the
 * same name (letter case ignored), size and last-write time, and the same
 * file on disk. */
TAVRO_API TavroBool C00_TestFileIdentity(const char *a, const char *b);

/* Mode of the copy functions: the low 24 bits choose the test made when the
 * target exists (1 versions, 2 write times, 3 versions then times and
 * sizes); C00_COPY_CLEAR_READONLY makes an existing read-only target
 * writable first. */
#define C00_COPY_TEST_VERSION 1
#define C00_COPY_TEST_TIME 2
#define C00_COPY_TEST_VERSION_TIME_SIZE 3
#define C00_COPY_CLEAR_READONLY 0x4000000

/* Results of the copy functions besides a positive success. */
#define C00_COPY_NOT_COPIED 0     /* no source, an empty name, or no room */
#define C00_COPY_FAILED (-1)      /* refused (existing or read-only target) or failed */
#define C00_COPY_MOVE_FAILED (-2) /* the same while moving */
#define C00_COPY_TARGET_NEWER (-3) /* the version or time test kept the target */

/* Copies (or with `move`, moves) the file `src` to `dst`, which may be a
 * file path or an existing folder (the file then keeps its name).
 *  - 0: an empty name, `src` is no file, or the target's file system has no
 *    room for it.
 *  - When the target exists and `mode` chooses a test, the file goes only
 *    when the test does not find the target newer (noOverwrite is then not
 *    read), -3 otherwise. Without a test an existing target with
 *    `noOverwrite` gives -1.
 *  - A read-only target is not replaced (-1, or -2 when moving) unless
 *    C00_COPY_CLEAR_READONLY is given. `src` and the target never are the
 *    same file (-1, or -2 when moving; nothing changes).
 *  - A copy is written beside the target and put in its place only when
 *    complete; it keeps the content, permission bits and times of `src`.
 *    A move renames, or across file systems copies and removes `src`.
 *  - Then `leaveAttributes` returns 1; otherwise the target's attributes are
 *    set to archive | readOnly | hidden (hidden is not changed, see above):
 *    2 when that succeeded, 1 when not.
 * -1 when a copy failed, -2 when a move failed. */
TAVRO_API int32_t C00_FileVersionCopyOrMove(const char *src, const char *dst, TavroBool noOverwrite,
                                            TavroBool move, TavroBool leaveAttributes, TavroBool archive,
                                            TavroBool readOnly, TavroBool hidden, int32_t mode);
/* The above with mode 0. */
TAVRO_API int32_t C00_FileCopyOrMove(const char *src, const char *dst, TavroBool noOverwrite, TavroBool move,
                                     TavroBool leaveAttributes, TavroBool archive, TavroBool readOnly,
                                     TavroBool hidden);

/* C00_FileVersionCopyOrMove for every file (not folder) that matches `mask`,
 * into the folder `dstFolder`; targets of 260 characters or more are
 * skipped. The number of files when every one gave a positive result,
 * otherwise the last of the results -1, -3 and (moving) -2, or 0. */
TAVRO_API int32_t C00_MultiFileVersionCopyOrMove(const char *mask, const char *dstFolder, TavroBool noOverwrite,
                                                 TavroBool move, TavroBool leaveAttributes, TavroBool archive,
                                                 TavroBool readOnly, TavroBool hidden, int32_t mode);
TAVRO_API int32_t C00_MultiFileCopyOrMove(const char *mask, const char *dstFolder, TavroBool noOverwrite,
                                          TavroBool move, TavroBool leaveAttributes, TavroBool archive,
                                          TavroBool readOnly, TavroBool hidden);

/* Progress of C00_XCopyOrMove: code 100 at the start and at the end (item
 * null), 101 after each folder, 110 before and after each file. `context` is
 * the file list, `total` its number of entries, `index` the entry's, `files`
 * and `folders` the list's counts, `item` the entry's path. */
typedef void (*TavroCopyProgress)(int32_t code, TavroFileList context, int32_t total, int32_t index,
                                  int32_t files, int32_t folders, const char *item);

/* Progress codes. */
#define C00_XCOPY_START_END 100
#define C00_XCOPY_FOLDER 101
#define C00_XCOPY_FILE 110

/* Result bits of C00_XCopyOrMove. */
#define C00_XCOPY_FOLDER_MADE 1
#define C00_XCOPY_FILE_COPIED 2
#define C00_XCOPY_FILE_NOT_COPIED 4
#define C00_XCOPY_COPY_FAILED 8
#define C00_XCOPY_MOVE_FAILED 16
#define C00_XCOPY_FOLDER_KEPT 32

/* Copies or moves a whole tree into `dstFolder`, creating its folders: the
 * tree of `list` (its start folder is the source), or when `list` is null,
 * the tree of the folder of `mask` with the files that match its name part.
 * Each file goes through C00_FileVersionCopyOrMove, all of them as one
 * batch: each is written beside its target and renamed into place (a killed
 * copy leaves each file old or new), the file systems written to are flushed
 * once before the call returns (8 when that flush reports that written
 * data did not reach the disk), the target's free space is asked for once
 * and counted down (a file it has no room for is refused before any of it
 * is written), and a target folder searched for a name in another letter
 * case is listed once. Returns the result bits above (32: a source folder
 * could not be removed after a move). */
TAVRO_API int32_t C00_XCopyOrMove(TavroFileList list, const char *mask, const char *dstFolder,
                                  TavroBool noOverwrite, TavroBool move, TavroBool leaveAttributes,
                                  TavroBool archive, TavroBool readOnly, TavroBool hidden, int32_t mode,
                                  TavroCopyProgress progress);

/* Copies `src` from the byte offset (high:low) into `dst`, appended to its
 * end or replacing it, when the target's file system has room. 1 when
 * anything was copied. */
TAVRO_API TavroBool C00_FileAppendCopy(const char *src, const char *dst, TavroBool append, uint32_t offsetLow,
                                       uint32_t offsetHigh);

/* Appends `src` to `dst` (created when missing); 1 on success. */
TAVRO_API TavroBool C00_JoinFiles(const char *dst, const char *src);

/* Modes of C00_SaveFile. */
#define C00_SAVE_APPEND 1
#define C00_SAVE_KEEP 2

/* Writes `count` bytes of `data` to `file`. Mode 0 replaces the file whole
 * (written beside it, then put in its place); C00_SAVE_APPEND appends;
 * C00_SAVE_KEEP writes from the start without truncating; a non-zero offset
 * (high:low) implies C00_SAVE_KEEP and writes there only when it lies within
 * the file (at most at its end). A read-only file is not written. Returns the
 * number of bytes written. */
TAVRO_API int32_t C00_SaveFile(const char *file, const void *data, int32_t count, int32_t mode,
                               uint32_t offsetLow, uint32_t offsetHigh, int32_t reserved);

/* Reads up to *count bytes from the offset (high:low) into `buffer`; *count
 * becomes the number read. 1 on success. */
TAVRO_API TavroBool C00_LoadFile(const char *file, void *buffer, int32_t *count, uint32_t offsetLow,
                                 uint32_t offsetHigh);
/* The same; returns the number read (0 on failure). */
TAVRO_API int32_t C00_LoadFile2(const char *file, void *buffer, int32_t count, uint32_t offsetLow,
                                uint32_t offsetHigh);

/* Creates every missing folder of the absolute path `path` (at most 260
 * characters); with `makeCurrent` it becomes the current folder. 1 on
 * success; 0 for a relative path or a drive. */
TAVRO_API TavroBool C00_CreateFolders(const char *path, TavroBool makeCurrent);

/* 1 when `folder` holds no entry whose name begins with another character
 * than a point (also when it does not exist). */
TAVRO_API TavroBool C00_JePrazdno(const char *folder);

/* Read-only modes of C00_DeleteTree2. */
#define C00_DELETE_READONLY_FAILS 0
#define C00_DELETE_READONLY_SKIP 1
#define C00_DELETE_READONLY_CLEAR 2

/* Deletes the files that match `mask` in the folder `path` (with `mask`
 * null, `path` is split into folder and mask; the default mask is "*.*"):
 * with `removeFolders` in the whole tree, removing its folders as they
 * become empty (the folder itself too); without it only directly in the
 * folder. A non-zero byte at *abort stops it with -1. Read-only files:
 * mode 2 clears read-only and deletes them, modes 1 and 3 leave them, mode
 * 0 tries and fails. 1 when all went well, 2 when a file could not be
 * deleted, 0 when the folder is not there. */
TAVRO_API int32_t C00_DeleteTree2(const char *path, const char *mask, TavroBool removeFolders,
                                  const uint8_t *abort, int32_t readOnlyMode);
/* C00_DeleteTree2 with read-only mode 0. */
TAVRO_API int32_t C00_DeleteTree(const char *path, const char *mask, TavroBool removeFolders,
                                 const uint8_t *abort);
/* C00_DeleteTree(path, mask, 0, null) != 0. */
TAVRO_API TavroBool C00_DeleteFileFold(const char *path, const char *mask);

/* Deletes everything that matches `mask` directly in `folder`: files, and
 * folders with their whole content. 1 when all succeeded. */
TAVRO_API TavroBool C00_SmazejSlozky(const char *folder, const char *mask);

/* Kinds of C00_DeleteFiles. */
#define C00_DELETE_FILES 1
#define C00_DELETE_TO_RECYCLE 2
#define C00_DELETE_MOVE_TO 3
#define C00_DELETE_NO_TEST 0x1000

/* For the files that `files` (a name or a mask) names: kind 1 deletes them,
 * kind 2 moves them to the user's trash (the recycle bin, special folder
 * 1099), kind 3 moves them into `folder`. Without C00_DELETE_NO_TEST nothing
 * is done when no file matches. 1 on success, also when there is nothing to
 * do. */
TAVRO_API TavroBool C00_DeleteFiles(const char *files, int32_t kind, const char *folder);

/* Renames a file or folder: the source is `file`, or `name` inside the
 * folder `file`, or `name` alone; a `newName` with a separator is a full
 * path, otherwise it stays in the source's folder. An existing target is
 * not replaced. 1 when moved. */
TAVRO_API TavroBool C00_RenameFile(const char *file, const char *name, const char *newName);

/* Entry flags of the mask functions. */
#define C00_ENTRY_FILE 1
#define C00_ENTRY_FOLDER 2
#define C00_ENTRY_ARCHIVE 4
#define C00_ENTRY_COMPRESSED 8
#define C00_ENTRY_HIDDEN 16
#define C00_ENTRY_OFFLINE 32
#define C00_ENTRY_READONLY 64
#define C00_ENTRY_SYSTEM 128
#define C00_ENTRY_TEMPORARY 256

/* Counts the entries of the mask's folder that match the mask's name part
 * ("." and ".." never), in name order, of the kinds `kinds` selects (1
 * files, 2 folders, 3 both; 0 means 1). With `out`, the count stops at the
 * entry number `index` (from 0), whose full path goes to `out` (at most
 * `max` characters) and whose flags go to *flags. Returns the count. */
TAVRO_API int32_t C00_GetFileFolderFromWildCardMask(const char *mask, char *out, int32_t max, int32_t index,
                                                    int32_t kinds, int32_t *flags);
/* The same after every '?' of the mask's name part is replaced by '*'. */
TAVRO_API int32_t C00_GetFileFolderFromMask(const char *mask, char *out, int32_t max, int32_t index,
                                            int32_t kinds, int32_t *flags);
/* The same for files only. */
TAVRO_API int32_t C00_GetFileNameFromMask(const char *mask, char *out, int32_t max, int32_t index);

/* The total size of the files that match `mask` (null: "*.*") in the whole
 * tree of `folder`; *low and *high receive it, *files and *folders the
 * numbers of files and of folders below `folder`. Returns the size when
 * below 2 GB, otherwise -1. */
TAVRO_API int32_t C00_GetFolderSize(const char *folder, const char *mask, uint32_t *low, uint32_t *high,
                                    int32_t *files, int32_t *folders);

/* A random name of `length` characters (1 to 50, otherwise 8) that begins
 * with `prefix`, filled with lower-case letters a to y and digits 0 to 8 at
 * equal chance, then a point and `extension` when one is given. */
TAVRO_API const char *C00_RandomFileName(int32_t length, const char *prefix, const char *extension);

/* What C00_Filec sets on `dst` when unscrambling. */
#define C00_FILEC_CLEAR_READONLY 1
#define C00_FILEC_ATTRIBUTES 2
#define C00_FILEC_CREATION_TIME 4
#define C00_FILEC_ACCESS_TIME 8
#define C00_FILEC_WRITE_TIME 16

/* Copies `src` to `dst` scrambling it (encode 1) or unscrambling it
 * (encode 0) with the key text `key`. The scrambled file begins with a
 * 32-byte header that carries the source's times and attributes; with
 * `fillerEvery` > 0 a filler byte '*' follows every `fillerEvery` data bytes
 * (the same value must be given to unscramble). When unscrambling, `restore`
 * chooses what `dst` gets back (the C00_FILEC_ bits; the creation time
 * cannot be set here). 1 on success. */
TAVRO_API TavroBool C00_Filec(TavroBool encode, const char *src, const char *dst, int32_t fillerEvery,
                              const char *key, int32_t restore);

/* ---- Free space ---------------------------------------------------------- */

/* Free (`free` 1) or total bytes of the file system that holds `path`; a
 * drive letter (`letter` 65 or more, or 1 to 26) names no place here and
 * gives 0. The low 32 bits are returned, the high bits go to *high; without
 * `high` a size of 4 GB or more gives -1. 0 when unknown. */
TAVRO_API int32_t C00_GetDiskSpace(int32_t letter, const char *path, uint32_t *high, TavroBool free,
                                   int32_t reserved);

/* The four free-space limits (index 0 to 3), in units of 100 kB. */
TAVRO_API int32_t C00_SetFreeDiskSpLimit100k(int32_t index, int32_t limit);
TAVRO_API int32_t C00_GetFreeDiskSpLimit100k(int32_t index);

/* The empty text when the free space of `path`'s file system is at least
 * limit `index`; otherwise "(%d.%01d MB)" of the free space (more than 2 GB
 * counts as 2 GB), preceded by "X: " when `path` begins with a drive X. */
TAVRO_API const char *C00_FreeDiskSpaceUnderLimit(int32_t index, const char *path);

#endif
