// Module C04: creating and removing the folders of the path system for the
// installer.
#include "tavrolib/c04_paths.h"

#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"
#include "platform/folder_entries.h"
#include "tavrolib/c00_files.h"
#include "workplace/paths/folder_kinds.h"
#include "workplace/paths/install_marks.h"
#include "workplace/paths/path_rules.h"

using namespace tavro::pathsys;
namespace platform = tavro::platform;

namespace {

// Value of C00_DeleteTree2 that means a file stayed; callers treat it as failure.
constexpr int32_t kFileKept = 2;

// Each removal step implies the smaller ones: REMOVE_COMPANY alone becomes REMOVE_COMPANY,
// EMPTY_COMPANY, REMOVE_FOLDER and EMPTY_FOLDER.
int32_t withImpliedActions(int32_t actions)
{
    if (actions & C04_PS_REMOVE_COMPANY)
        actions |= C04_PS_EMPTY_COMPANY;
    if (actions & C04_PS_EMPTY_COMPANY)
        actions |= C04_PS_REMOVE_FOLDER;
    if (actions & C04_PS_REMOVE_FOLDER)
        actions |= C04_PS_EMPTY_FOLDER;
    return actions;
}

// Only the shared and service folders carry install marks.
bool isMarkedKind(int kind)
{
    return kind == kSharedKind || kind == kServiceKind;
}

std::string withoutSlash(const std::string &folder)
{
    return std::string(tavro::paths::withoutTrailingSeparator(folder));
}

// An existing folder is only cleared of read-only flags when asked. For a marked kind, failing to
// write the mark makes the creation fail.
bool create(const FormedPath &formed, int kind, int32_t actions)
{
    platform::FileStatus status = platform::fileStatus(formed.folder);
    if (status.isFolder()) {
        if (actions & C04_PS_CLEAR_READONLY)
            C00_SetMultiFileReadOnly(formed.folder.c_str(), 0);
    } else if (!C00_CreateFolders(formed.folder.c_str(), 0)) {
        return false;
    }
    return !isMarkedKind(kind) || writeInstallMark(formed.folder);
}

// Deletes this program's marks; false when another program still marks the
// folder that is to be removed.
bool releaseMarks(int kind, const FormedPath &formed)
{
    if (isMarkedKind(kind)) {
        removeInstallMark(formed.folder);
        return !holdsOtherInstallMarks(formed.folder);
    }
    // Removing the program's own folder also drops its marks in the shared and service folders,
    // but leaves those folders. A kind that cannot be formed is skipped.
    if (kind == kProgramKind) {
        for (int marked : {kSharedKind, kServiceKind})
            if (auto folder = formFolderFile(marked, false, nullptr, nullptr, nullptr))
                removeInstallMark(folder->folder);
    }
    return true;
}

// Deletes the content of the program's folder, and with REMOVE_FOLDER the
// folder. Only a real folder whose name is the kind's program part.
bool removeProgramFolder(const FormedPath &formed, int32_t actions)
{
    // The trailing separator is dropped so that the status check and lastComponent see the folder
    // itself.
    std::string folder = withoutSlash(formed.folder);
    platform::FileStatus status = platform::linkStatus(folder);
    if (!status.exists())
        return true;
    // Without company and program parts the formed folder is the program folder itself, so a
    // folder whose name differs from the program part is refused rather than emptied.
    if (!status.isFolder() || tavro::paths::lastComponent(folder) != formed.programPart)
        return false;
    if (C00_DeleteTree2(folder.c_str(), "*.*", 1, nullptr, C00_DELETE_READONLY_CLEAR) == kFileKept)
        return false;
    // Without REMOVE_FOLDER, a folder the deletion took away is made again, so EMPTY_FOLDER leaves
    // an empty folder.
    bool gone = !platform::linkStatus(folder).exists();
    if (actions & C04_PS_REMOVE_FOLDER)
        return gone || platform::removeFolder(folder);
    return !gone || platform::makeFolder(folder);
}

// Deletes the files directly in the company folder, and with REMOVE_COMPANY
// the company folder when nothing is left in it. The folders of other
// programs stay.
bool removeCompanyFolder(const FormedPath &formed, int32_t actions)
{
    // A kind formed without parts has no company folder, so emptying the company fails.
    if (formed.companyFolder.empty())
        return false;
    std::string folder = withoutSlash(formed.companyFolder);
    platform::FileStatus status = platform::linkStatus(folder);
    if (!status.exists())
        return true;
    if (!status.isFolder())
        return false;
    if (C00_DeleteTree2(folder.c_str(), "*.*", 0, nullptr, C00_DELETE_READONLY_CLEAR) == kFileKept)
        return false;
    if (!(actions & C04_PS_REMOVE_COMPANY))
        return true;
    auto entries = platform::folderEntries(folder);
    // The company folder is removed only when its listing succeeds and is empty. A failed listing
    // or a remaining entry, such as another program's folder, still counts as success.
    return !entries || !entries->empty() || platform::removeFolder(folder);
}

bool manage(const FormedPath &formed, int kind, int32_t actions)
{
    // Order: create first, then release marks, then empty the program folder, and the company
    // folder last, so the company folder can be empty when it is checked.
    if ((actions & C04_PS_CREATE) && !create(formed, kind, actions))
        return false;
    if (!(actions & C04_PS_EMPTY_FOLDER))
        return true;
    if (!releaseMarks(kind, formed) || !removeProgramFolder(formed, actions))
        return false;
    return !(actions & C04_PS_EMPTY_COMPANY) || removeCompanyFolder(formed, actions);
}

}  // namespace

const char *C04_PS_ManageFolderFile(int32_t kind, TavroBool withFile, int32_t reserved, const char *name,
                                    const char *modifier, const char *extension, int32_t actions)
{
    static tavro::ResultBuffer<kMaxResult> result;
    if (actions == 0)
        return C04_PS_GetFolderFile(kind, withFile, reserved, name, modifier, extension);
    auto formed = formFolderFile(kind, withFile & 1, name, modifier, extension);
    // Only POSIX paths starting with '/' are managed; drive and network paths return null.
    if (!formed || !formed->folder.starts_with('/') || !manage(*formed, kind, withImpliedActions(actions)))
        return nullptr;
    return result.set(formed->path);
}
