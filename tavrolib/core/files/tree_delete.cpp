// Module C00: deleting files, folders and trees.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/copy.h"
#include "core/files/list.h"
#include "core/files/mask_entries.h"
#include "core/files/path_text.h"
#include "core/files/trash.h"
#include "core/frame/hooks.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"
#include "platform/files.h"

#include <memory>

using namespace tavro;
using tavro::text::view;

namespace {

// kAborted is returned as soon as the abort byte is set; kFileKept is returned when a listed file
// stayed.
enum DeleteResult : int32_t { kNothingListed = 0, kAllDeleted = 1, kFileKept = 2, kAborted = -1 };

struct ListCloser {
    void operator()(TavroFileListData *list) const { C19_CloseFileList(list); }
};

// Deletes one listed file under the read-only mode; false when it stays
// although it should have gone.
bool deleteListedFile(const std::string &path, int32_t readOnlyMode)
{
    platform::FileStatus status = platform::linkStatus(path);
    if (status.isFile() && status.readOnly()) {
        // Skip mode and mode 3 leave a read-only file in place and count as success.
        if (readOnlyMode == C00_DELETE_READONLY_SKIP || readOnlyMode == 3)
            return true;
        // A read-only file is a locked record: it goes only when asked to.
        if (readOnlyMode != C00_DELETE_READONLY_CLEAR || !platform::setReadOnly(path, false))
            return false;
    }
    return platform::removeFile(path);
}

// A null abort pointer never aborts.
bool wanted(const uint8_t *abort)
{
    return abort && *abort != 0;
}

}  // namespace

int32_t C00_DeleteTree2(const char *path, const char *mask, TavroBool removeFolders, const uint8_t *abort,
                        int32_t readOnlyMode)
{
    std::string_view text = view(path);
    if (text.empty() || text.size() >= paths::kMaxPath)
        return kNothingListed;
    // With a mask, the path is the folder and an empty mask means "*.*". Without one, the path
    // itself is split into folder and name.
    files::SplitMask split = mask ? files::SplitMask{paths::localPath(text), *mask ? mask : "*.*", true}
                                  : files::splitMask(text);
    hooks::forbiddenWriteWarning(split.folder, "DeFi2", 0);
    bool folders = (removeFolders & 1) != 0;
    // Without removeFolders, only the start folder's files are listed; its subfolders appear as
    // entries but are not entered.
    std::unique_ptr<TavroFileListData, ListCloser> list(scan::buildFileList(split.folder, {split.name}, folders));
    // The start folder is listed itself, so an empty list means it could not be walked.
    if (!list || list->entries.empty())
        return kNothingListed;
    int32_t result = kAllDeleted;
    // Goes backwards, so files go before their folders and subfolders before their parents, and
    // each folder is already empty when its turn comes. The start folder comes last.
    for (auto it = list->entries.rbegin(); it != list->entries.rend(); ++it) {
        if (wanted(abort))
            return kAborted;
        // A folder that cannot be removed does not change the result; with removeFolders off,
        // listed subfolders stay.
        if (!it->folder && !deleteListedFile(it->path, readOnlyMode))
            result = kFileKept;
        else if (it->folder && folders)
            platform::removeFolder(it->path);
    }
    return result;
}

int32_t C00_DeleteTree(const char *path, const char *mask, TavroBool removeFolders, const uint8_t *abort)
{
    return C00_DeleteTree2(path, mask, removeFolders, abort, C00_DELETE_READONLY_FAILS);
}

TavroBool C00_DeleteFileFold(const char *path, const char *mask)
{
    // Any nonzero result, kFileKept included, gives true; only an empty listing gives false.
    return C00_DeleteTree(path, mask, 0, nullptr) != 0;
}

TavroBool C00_SmazejSlozky(const char *folder, const char *mask)
{
    std::string_view text = view(folder);
    if (text.empty())
        return 0;
    std::string pattern = paths::joinPath(text, view(mask).empty() ? "*.*" : view(mask));
    hooks::forbiddenWriteWarning(paths::localPath(text), "SmSl", 0);
    bool ok = true;
    for (const files::MaskEntry &entry : files::entriesMatching(pattern)) {
        // ok is on the right, so every entry is tried even after a failure.
        if (entry.folder)
            ok = C00_DeleteTree2(entry.path.c_str(), "*.*", 1, nullptr, C00_DELETE_READONLY_FAILS) == kAllDeleted &&
                 !platform::fileStatus(entry.path).exists() && ok;
        else
            ok = deleteListedFile(entry.path, C00_DELETE_READONLY_FAILS) && ok;
    }
    return ok;
}

TavroBool C00_DeleteFiles(const char *files, int32_t kind, const char *folder)
{
    // The low byte picks the action; higher bits are flags such as C00_DELETE_NO_TEST.
    int32_t action = kind & 0xFF;
    std::vector<std::string> targets;
    for (const files::MaskEntry &entry : files::entriesMatching(view(files)))
        if (!entry.folder)
            targets.push_back(entry.path);
    if (targets.empty()) {
        // When nothing matched, this reports success unless the no-test flag asks to act on the
        // path as given.
        if (!(kind & C00_DELETE_NO_TEST))
            return 1;
        targets.push_back(paths::localPath(view(files)));
    }
    // Works on the original pattern, not on targets, and gives true unless a file was kept.
    if (action == C00_DELETE_FILES)
        return C00_DeleteTree(files, nullptr, 0, nullptr) != kFileKept;
    // Unknown actions return false without touching any file.
    bool ok = action == C00_DELETE_TO_RECYCLE || action == C00_DELETE_MOVE_TO;
    files::CopyRequest move;
    move.move = true;
    move.leaveAttributes = true;
    for (const std::string &target : targets) {
        if (action == C00_DELETE_TO_RECYCLE) {
            hooks::forbiddenWriteWarning(target, "Recy", 0);
            ok = files::moveToTrash(target) && ok;
        } else if (action == C00_DELETE_MOVE_TO) {
            ok = files::versionCopyOrMove(target, view(folder), move) > 0 && ok;
        }
    }
    return ok;
}
