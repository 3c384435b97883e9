// Record locks: a locked record is a read-only file. The lock list names
// the files this computer user locked through it, so that the next unlock
// of any of the user's programs releases them. The locked-record panels
// ask the user what to do with a locked record.
#include "platform/file_status.h"
#include "platform/files.h"
#include "records/database/record_files.h"
#include "records/database/state.h"
#include "records/services.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c13_lists.h"

#include <string>

namespace tavro::database {

namespace {

constexpr const char *kLockList = "$kartex_lock_qeue.tmp";
// Longest line of the list; a path of this many bytes or more is not added.
constexpr int32_t kLockListLine = 260;

// The first panel's answer that leads on to the unlock question, and the second panel's yes.
constexpr int32_t kMoreButton = 8;
constexpr int32_t kConfirmed = 1;

// Unlocks every file of the lock list and deletes the list.
void releaseLockList()
{
    TavroTextList list = C13_TextListCreate(kLockList, kLockListLine, 0, 0, 0);
    if (!list)
        return;
    char line[kLockListLine + 1];
    // Each non-empty line names a file whose read-only flag is cleared; a file that cannot be
    // cleared is passed over.
    for (int32_t i = 0, count = C13_TextListCount(list); i < count; ++i)
        if (C13_TextListGetTextItem(list, i, line, sizeof line) && *line)
            platform::setReadOnly(line, false);
    C13_TextListClose(list, 1);
}

bool addToLockList(const std::string &file)
{
    if (file.size() >= static_cast<std::size_t>(kLockListLine))
        return false;
    TavroTextList list = C13_TextListCreate(kLockList, kLockListLine, 0, 0, 0);
    if (!list)
        return false;
    const bool added = C13_TextListAddItem(list, file.c_str());
    // Closed with 0, not the 1 that releaseLockList passes when it ends the list.
    C13_TextListClose(list, 0);
    return added;
}

std::string lockedText(int32_t kind)
{
    return kind == 1 ? "The record is locked: another program has it open, or it was locked on purpose.\n"
                       "It cannot be changed now."
                     : "The record is locked: another program has it open, or it was locked on purpose.\n"
                       "It cannot be deleted now.";
}

}  // namespace

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API TavroBool C06_IsLocked(const char *file)
{
    return file && platform::fileStatus(file).readOnly();
}

TAVRO_API TavroBool C06_LockFile(const char *file, TavroBool lock, TavroBool useQueue)
{
    if (lock & 1) {
        // Locking needs an existing regular file. When the list is used and adding fails, the file
        // stays read-only yet 0 is returned.
        if (!file || !platform::fileStatus(file).isFile() || !platform::setReadOnly(file, true))
            return 0;
        return !(useQueue & 1) || addToLockList(file);
    }
    // Unlocking through the list first releases every listed file; with a null file that is all it
    // does, and it returns 1.
    if (useQueue & 1)
        releaseLockList();
    return !file || platform::setReadOnly(file, false);
}

TAVRO_API TavroBool C06_LockedRecordInfoSetMoreButt(TavroBool on)
{
    state.moreButton = on & 1;
    return state.moreButton;
}

// Returns 4 when the file is free (also for null), 1 when it stays locked for a change or could
// not be unlocked, and 2 when it stays locked for a deletion. The unlock question comes only when
// the first panel returns kMoreButton, which it is offered only when both state.moreButton and
// allowMore are on.
TAVRO_API int32_t C06_LockedRecordInfoAction(const char *file, TavroBool allowMore, int32_t kind)
{
    constexpr int32_t kFree = 4;
    if (!file || !C06_IsLocked(file))
        return kFree;
    const bool more = state.moreButton && (allowMore & 1);
    const int32_t otherwise = kind == 1 ? 1 : 2;
    if (hooks::lockedRecordPanel(0, lockedText(kind), more) != kMoreButton)
        return otherwise;
    const std::string question = "Unlock the record?\nDo so only when no other program has it open: "
                                 "changes made there could be lost.";
    if (hooks::lockedRecordPanel(1, question, false) != kConfirmed)
        return otherwise;
    C06_LockFile(file, 0, 0);
    if (!C06_IsLocked(file))
        return kFree;
    hooks::lockedRecordPanel(2, "The record could not be unlocked: this user may not change its file.", false);
    return 1;
}

TAVRO_API TavroBool C06_DeleteRecord(const char *file, TavroBool ask, TavroBool force)
{
    if (!file || !platform::fileStatus(file).isFile())
        return 0;
    if (force & 1)
        C06_LockFile(file, 0, 0);
    // A locked file is deleted only when the user is asked and the panels end with the file free
    // (4).
    if (C06_IsLocked(file) && (!(ask & 1) || C06_LockedRecordInfoAction(file, 1, 2) != 4))
        return 0;
    const std::string path = file;
    if (!platform::removeFile(path))
        return 0;
    // deleteCacheOf runs only after the file was removed.
    deleteCacheOf(path);
    return 1;
}
