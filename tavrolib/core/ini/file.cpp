/*
 * Keeps a parsed copy of one INI file, together with whether the file existed and its stamp, and
 * reparses only when a fresh look at the disk differs. document() checks the stamp before reading.
 * update() takes the lock, loads the locked content, and writes the edited document back through
 * that lock.
 */
#include "core/ini/file.h"

#include "platform/files.h"
#include "platform/locked_update.h"

namespace tavro::ini {

bool File::current(const platform::FileSnapshot &snapshot) const
{
    return loaded_ && exists_ == snapshot.exists && (!exists_ || stamp_ == snapshot.stamp);
}

void File::load(const platform::FileSnapshot &snapshot)
{
    if (current(snapshot))
        return;
    document_ = Document::parse(snapshot.content);
    exists_ = snapshot.exists;
    stamp_ = snapshot.stamp;
    loaded_ = true;
}

const Document &File::document()
{
    platform::FileSnapshot probe;
    probe.exists = platform::statFile(path_, &probe.stamp);
    if (!current(probe))
        load(platform::readSnapshot(path_));
    return document_;
}

bool File::update(const std::function<bool(Document &)> &change)
{
    if (!platform::makeWritable(path_))
        return false;
    platform::LockedUpdate lock(path_);
    if (!lock.locked())
        return false;
    load(lock.current());
    // When nothing changed, the call succeeds without writing.
    if (!change(document_))
        return true;
    // A failed replace clears loaded_, so the next read parses the disk file again instead of
    // serving the unwritten edit.
    loaded_ = lock.replace(document_.text());
    if (loaded_)
        stamp_ = lock.current().stamp;
    exists_ = lock.current().exists;
    return loaded_;
}

}  // namespace tavro::ini
