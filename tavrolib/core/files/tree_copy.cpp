// Module C00: copying and moving whole trees.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/copy.h"
#include "core/files/copy_batch.h"
#include "core/files/list.h"
#include "core/files/folder_tree.h"
#include "core/files/mask_entries.h"
#include "core/files/path_text.h"
#include "core/frame/hooks.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"

#include <memory>

using namespace tavro;

namespace {

struct ListCloser {
    void operator()(TavroFileListData *list) const { C19_CloseFileList(list); }
};

// Maps copy results to XCopy flags. Any other positive result counts as copied; zero and other
// negative results add nothing.
int32_t fileFlag(int32_t result)
{
    switch (result) {
    case C00_COPY_NOT_COPIED:
        return C00_XCOPY_FILE_NOT_COPIED;
    case C00_COPY_FAILED:
        return C00_XCOPY_COPY_FAILED;
    case C00_COPY_MOVE_FAILED:
        return C00_XCOPY_MOVE_FAILED;
    default:
        return result > 0 ? C00_XCOPY_FILE_COPIED : 0;
    }
}

// Copies or moves each entry of a file list to the same path, relative to the list's start folder,
// under target_, reporting progress as it goes.
class TreeCopy {
public:
    TreeCopy(TavroFileList list, std::string target, const files::CopyRequest &request, TavroCopyProgress progress)
        : list_(list), target_(std::move(target)), request_(request), progress_(progress)
    {
    }

    int32_t run()
    {
        // Start and end are both reported with index -1 and no item.
        report(C00_XCOPY_START_END, -1, nullptr);
        int32_t flags = 0;
        {
            // The whole tree as one batch: one flush at its end, one count of
            // the free space, target folders listed once for letter case.
            files::CopyBatch batch(target_, files::RoomReach::Tree);
            // The walk lists each folder before its content, so target folders exist before files
            // are copied into them.
            for (std::size_t i = 0; i < list_->entries.size(); ++i)
                flags |= entry(static_cast<int32_t>(i));
            // Files that did not reach the disk were not copied.
            if (!batch.finish().empty())
                flags |= C00_XCOPY_COPY_FAILED;
        }
        // Runs after the batch is finished, once the files have left the source folders.
        if (request_.move)
            flags |= removeSourceFolders();
        report(C00_XCOPY_START_END, -1, nullptr);
        return flags;
    }

private:
    int32_t entry(int32_t index)
    {
        const TavroFileListData::Entry &item = list_->entries[static_cast<std::size_t>(index)];
        std::string target = target_ + relative(item.path);
        int32_t flags = 0;
        if (item.folder) {
            // FOLDER_MADE is set only when this call created the folder; an existing folder adds
            // no flag.
            if (!platform::fileStatus(target).isFolder() && files::makeFolderTree(target))
                flags = C00_XCOPY_FOLDER_MADE;
            report(C00_XCOPY_FOLDER, index, item.path.c_str());
            return flags;
        }
        // Each file is reported both before and after its copy.
        report(C00_XCOPY_FILE, index, item.path.c_str());
        flags = fileFlag(files::versionCopyOrMove(item.path, target, request_));
        report(C00_XCOPY_FILE, index, item.path.c_str());
        return flags;
    }

    // The part of a listed path below the start folder ("" for the start
    // folder itself).
    std::string relative(const std::string &path) const
    {
        const std::string &start = list_->start;
        // A path shorter than start, such as the start folder itself, maps to the target root.
        return path.size() >= start.size() ? path.substr(start.size()) : std::string();
    }

    int32_t removeSourceFolders()
    {
        int32_t flags = 0;
        // Goes backwards, so each folder comes after its subfolders and is empty once its files
        // have moved; the start folder is removed last. Any one folder that stays sets
        // FOLDER_KEPT.
        for (auto it = list_->entries.rbegin(); it != list_->entries.rend(); ++it)
            if (it->folder && !platform::removeFolder(it->path))
                flags = C00_XCOPY_FOLDER_KEPT;
        return flags;
    }

    void report(int32_t code, int32_t index, const char *item)
    {
        if (progress_)
            progress_(code, list_, static_cast<int32_t>(list_->entries.size()), index, list_->files,
                      list_->folders, item);
    }

    TavroFileList list_;
    std::string target_;
    files::CopyRequest request_;
    TavroCopyProgress progress_;
};

}  // namespace

int32_t C00_XCopyOrMove(TavroFileList list, const char *mask, const char *dstFolder, TavroBool noOverwrite,
                        TavroBool move, TavroBool leaveAttributes, TavroBool archive, TavroBool readOnly,
                        TavroBool hidden, int32_t mode, TavroCopyProgress progress)
{
    std::string_view folderText = text::view(dstFolder);
    if (folderText.empty() || folderText.size() >= paths::kMaxPath)
        return 0;
    std::string target = paths::joinPath(paths::localPath(folderText), "");
    hooks::forbiddenWriteWarning(target, "XCop", 0);
    // A list built here from the mask is freed on return; a list passed in stays the caller's.
    std::unique_ptr<TavroFileListData, ListCloser> own;
    if (!list) {
        if (text::view(mask).empty())
            return 0;
        files::SplitMask split = files::splitMask(text::view(mask));
        // The mask's folder part is scanned at all depths for its name part.
        own.reset(scan::buildFileList(split.folder, {split.name}, true));
        list = own.get();
    }
    // Also catches a failed build.
    if (!list)
        return 0;
    files::CopyRequest request{(noOverwrite & 1) != 0, (move & 1) != 0, (leaveAttributes & 1) != 0,
                               (archive & 1) != 0,     (readOnly & 1) != 0, (hidden & 1) != 0, mode};
    return TreeCopy(list, target, request, progress).run();
}
