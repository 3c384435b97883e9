#include "records/database/record_writer_lock.h"

#include "platform/file_status.h"
#include "platform/file_transfer.h"
#include "platform/replacement_file.h"
#include "records/database/record_copies.h"
#include "records/database/record_files.h"
#include "records/database/state.h"

#include <string_view>

namespace tavro::database {

namespace {

constexpr std::size_t kNoteMax = 512;

// Whether `note` names a patient folder ("LETTER/NAME\n", LETTER four hex
// digits after an optional 'v'); anything else in the lock file is ignored.
bool isFolderNote(std::string_view note)
{
    if (note.size() < 2 || note.back() != '\n')
        return false;
    note.remove_suffix(1);
    const std::size_t slash = note.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view name = note.substr(slash + 1);
    return isLetterFolderName(note.substr(0, slash), true) && !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// What a dead writer left in `folder`: its temporary files, the older
// copies of a record it had put in place before it could remove them, then
// the folder and its letter folder when they are empty.
void clearUp(const std::string &folder)
{
    removeLeftovers(folder, platform::kReplacementPrefix, {});
    removeOlderCopies(folder + "/");
    if (platform::removeFolder(folder))
        platform::removeFolder(platform::folderOf(folder));
}

}  // namespace

RecordWriterLock::RecordWriterLock(int32_t db) : root_(dbRoot(db)), lock_(recordLockPath(db))
{
    if (!lock_.held())
        return;
    const std::string note = lock_.note(kNoteMax);
    if (note.empty())
        return;
    if (isFolderNote(note))
        clearUp(root_ + note.substr(0, note.size() - 1));
    lock_.setNote({});
}

RecordWriterLock::~RecordWriterLock()
{
    if (noted_)
        lock_.setNote({});
}

bool RecordWriterLock::changing(const std::string &folder)
{
    if (!lock_.held() || folder.size() <= root_.size() || folder.compare(0, root_.size(), root_) != 0)
        return false;
    std::string note = folder.substr(root_.size());
    while (!note.empty() && note.back() == '/')
        note.pop_back();
    note.push_back('\n');
    if (note.size() > kNoteMax || !isFolderNote(note))
        return false;
    noted_ = true;
    return lock_.setNote(note);
}

}  // namespace tavro::database
