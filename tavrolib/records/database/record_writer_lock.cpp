#include "records/database/record_writer_lock.h"

#include "platform/file_status.h"
#include "platform/file_transfer.h"
#include "platform/replacement_file.h"
#include "records/database/record_files.h"
#include "records/database/state.h"

#include <string_view>
#include <unistd.h>

namespace tavro::database {

namespace {

constexpr std::size_t kNoteMax = 512;

bool isHex4(std::string_view name)
{
    if (name.size() != 4)
        return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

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
    std::string_view letter = note.substr(0, slash);
    const std::string_view name = note.substr(slash + 1);
    if (!letter.empty() && letter[0] == 'v')
        letter.remove_prefix(1);
    return isHex4(letter) && !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// What a dead writer left in `folder`: its temporary files, then the folder
// and its letter folder when they are empty.
void clearUp(const std::string &folder)
{
    removeLeftovers(folder, platform::kReplacementPrefix, {});
    if (platform::removeFolder(folder))
        platform::removeFolder(platform::folderOf(folder));
}

}  // namespace

RecordWriterLock::RecordWriterLock(int32_t db) : root_(dbRoot(db)), lock_(recordLockPath(db))
{
    if (!lock_.held())
        return;
    char note[kNoteMax];
    const ssize_t n = ::pread(lock_.fd(), note, sizeof note, 0);
    if (n <= 0)
        return;
    const std::string_view text(note, static_cast<std::size_t>(n));
    if (isFolderNote(text))
        clearUp(root_ + std::string(text.substr(0, text.size() - 1)));
    ::ftruncate(lock_.fd(), 0);
}

RecordWriterLock::~RecordWriterLock()
{
    if (noted_)
        ::ftruncate(lock_.fd(), 0);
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
    // A shorter name must not leave the end of the one before.
    if (noted_)
        ::ftruncate(lock_.fd(), 0);
    noted_ = true;
    return platform::writeAllAt(lock_.fd(), note.data(), note.size(), 0);
}

}  // namespace tavro::database
