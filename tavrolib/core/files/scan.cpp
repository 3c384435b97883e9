// Module C19: tree scan and file lists.
#include "tavrolib/c19_filescan.h"

#include "core/text/ansi.h"
#include "core/files/list.h"
#include "core/files/path_text.h"
#include "core/files/tree_scan.h"

#include <memory>
#include <new>

using namespace tavro::scan;

namespace tavro::scan {

// Collects every folder and file event of the walk into a new list that the caller owns and frees
// with C19_CloseFileList. On an allocation failure the unique_ptr frees the partial list and null
// is returned.
TavroFileList buildFileList(const std::string &folder, const std::vector<std::string> &masks, bool allDepths)
{
    try {
        auto list = std::make_unique<TavroFileListData>();
        // A max depth of 0 lists only the start folder's content. Its subfolders still become
        // entries, but they are not entered.
        Walk walk{folder, masks, allDepths ? Walk{}.maxDepth : 0};
        walkTree(walk, [&](int32_t event, const char *path, int32_t, int32_t, int32_t, int32_t) {
            if (event == kFolder || event == kFile) {
                bool isFolder = event == kFolder;
                list->entries.push_back({isFolder, path});
                ++(isFolder ? list->folders : list->files);
                // The first event is the start folder itself, so start is built from that folder
                // and entries[0] is that folder too.
                if (list->start.empty())
                    list->start = paths::joinPath(path, "");
            }
            return 0;
        });
        return list.release();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

}  // namespace tavro::scan

int32_t C19_Scan(const char *folder, const char *const *masks, int32_t maskCount, void *,
                 TavroScanCallback callback)
{
    // The unnamed pointer is ignored and the callback always gets 0 as its last argument. With no
    // callback the walk still runs and only the file count comes back.
    Walk walk{tavro::paths::localPath(tavro::text::view(folder)), masksOf(masks, maskCount)};
    return walkTree(walk, [callback](int32_t event, const char *path, int32_t total, int32_t index,
                                     int32_t folderCount, int32_t depth) {
        return callback ? callback(event, path, total, index, folderCount, depth, 0) : 0;
    });
}

void C19_Stop(void)
{
    // walkTree clears this flag when a walk starts, so it stops only a walk that is already
    // running.
    stopFlag() = true;
}

void C19_Reset(void)
{
    stopFlag() = false;
}

void C19_Reset2(void)
{
    C19_Reset();
}

TavroFileList C19_OpenFileList(const char *folder, const char *const *masks, int32_t maskCount,
                               TavroBool allDepths)
{
    return buildFileList(tavro::paths::localPath(tavro::text::view(folder)), masksOf(masks, maskCount),
                         (allDepths & 1) != 0);
}

int32_t C19_GetFileListCount(TavroFileList list, TavroBool folders)
{
    if (!list)
        return 0;
    return folders ? list->folders : list->files;
}

const char *C19_GetFileListItem(TavroFileList list, int32_t index, TavroBool *isFolder)
{
    if (!list || index < -1 || index >= static_cast<int32_t>(list->entries.size()))
        return nullptr;
    // Index -1 gives the start folder, always flagged as a folder.
    if (index == -1) {
        if (isFolder)
            *isFolder = 1;
        return list->start.c_str();
    }
    const TavroFileListData::Entry &entry = list->entries[static_cast<std::size_t>(index)];
    if (isFolder)
        *isFolder = entry.folder ? 1 : 0;
    return entry.path.c_str();
}

void C19_CloseFileList(TavroFileList list)
{
    delete list;
}
