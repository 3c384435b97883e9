/* Module C19, tree scan and file lists: walks a folder tree depth first and
 * reports its folders and the files that match a set of masks, and keeps
 * such a walk as a list.
 *
 * The conventions of c00_frame.h apply; masks as in c00_files.h. Paths are
 * reported with '/'; a folder is reported without a trailing separator.
 * Symbolic links are reported as files and never walked into. A path of 260
 * characters or more is neither reported nor walked. Entries of a folder
 * come in name order. One scan state serves the whole process (C19_Stop,
 * C19_Reset); a scan started while another runs in another thread waits
 * for it. */
#ifndef TAVROLIB_C19_FILESCAN_H
#define TAVROLIB_C19_FILESCAN_H

#include "tavrolib/export.h"

/* Scan events. */
#define C19_EVENT_POLL 5
#define C19_EVENT_FILE 10
#define C19_EVENT_FOLDER 20
#define C19_EVENT_PARENT 30
#define C19_EVENT_LEAVE 40

/* A scan callback: (event, path, totalFiles, indexInFolder, folderCount,
 * depth, 0).
 *  5  before each folder (path null); a non-zero result stops the scan;
 *  20 a folder is entered: its path, the depth before entering (0 for the
 *     start folder);
 *  10 a file: its path, the number of files reported before it, its index
 *     among the files of its folder, the depth of the folder's content (1
 *     for files of the start folder);
 *  30 the folder's ".." entry was met; folderCount grows by one after it;
 *  40 the scan leaves a folder: the depth after leaving.
 * Other results than that of event 5 are not read. */
typedef int32_t (*TavroScanCallback)(int32_t event, const char *path, int32_t totalFiles, int32_t indexInFolder,
                                     int32_t folderCount, int32_t depth, int32_t reserved);

/* Walks the tree below `folder` depth first; for each folder: the poll, the
 * folder, then mask by mask each entry that is not a folder as a file, then
 * each subfolder in turn. `masks` holds `maskCount` masks (null: the single
 * mask "*.*"). `application` is not used here; without a callback the scan
 * simply runs. Returns the number of files reported. */
TAVRO_API int32_t C19_Scan(const char *folder, const char *const *masks, int32_t maskCount, void *application,
                           TavroScanCallback callback);

/* Sets the stop flag: the scan ends at the next folder. */
TAVRO_API void C19_Stop(void);

/* Clear the scan state (stop flag, counters, current path). Every scan
 * begins with a reset. */
TAVRO_API void C19_Reset(void);
TAVRO_API void C19_Reset2(void);

/* A file list: the entries of a scan in scan order, each a file or a folder
 * with its path. A folder's entry precedes its files, which precede its
 * subfolders' entries, so walking the list from the end visits every folder
 * after its content. */
typedef struct TavroFileListData *TavroFileList;

/* Builds the file list of the tree below `folder` (the folder itself is the
 * first entry). Without `allDepths` only the folder, its files and its
 * direct subfolders are kept, not their content. Null when memory runs out. */
TAVRO_API TavroFileList C19_OpenFileList(const char *folder, const char *const *masks, int32_t maskCount,
                                         TavroBool allDepths);

/* The number of files (`folders` 0) or folders (`folders` not 0) of the
 * list; 0 for a null list. */
TAVRO_API int32_t C19_GetFileListCount(TavroFileList list, TavroBool folders);

/* The path of entry `index` (0 to files + folders - 1) and, in *isFolder,
 * whether it is a folder; index -1 gives the start folder with a trailing
 * separator. Null beyond the end. The text lives as long as the list. */
TAVRO_API const char *C19_GetFileListItem(TavroFileList list, int32_t index, TavroBool *isFolder);

/* Frees the list; a null list is ignored. */
TAVRO_API void C19_CloseFileList(TavroFileList list);

#endif
