/*
 * Translates between a path's status on this system and the Windows attribute bits of
 * attributes.h. attributesOf gathers the bits from the file status, from the platform's System and
 * Archive flags and from a leading dot in the name. setAttributes changes only the flags that
 * differ, lifts read-only around those changes and sets read-only last.
 */
#include "core/files/attributes.h"

#include "core/files/path_text.h"
#include "platform/file_flags.h"
#include "platform/file_status.h"

namespace tavro::files {

int32_t attributesOf(const std::string &path)
{
    platform::FileStatus status = platform::fileStatus(path);
    if (!status.exists())
        return -1;
    uint32_t attributes = 0;
    if (status.readOnly())
        attributes |= kReadOnly;
    // The trailing separator is removed first, so "data/.cache/" counts as hidden.
    if (paths::lastComponent(paths::withoutTrailingSeparator(path)).starts_with('.'))
        attributes |= kHidden;
    if (platform::hasFileFlag(path, platform::FileFlag::System))
        attributes |= kSystem;
    if (status.isFolder())
        attributes |= kDirectory;
    if (platform::hasFileFlag(path, platform::FileFlag::Archive))
        attributes |= kArchive;
    // kNormal only ever stands alone: a writable, undotted file with no flags gives 0x80.
    if (attributes == 0)
        attributes = kNormal;
    return static_cast<int32_t>(attributes);
}

bool setAttributes(const std::string &path, uint32_t attributes)
{
    platform::FileStatus status = platform::fileStatus(path);
    if (!status.exists())
        return false;
    bool readOnly = (attributes & kReadOnly) != 0;
    bool system = (attributes & kSystem) != 0;
    bool archive = (attributes & kArchive) != 0;
    bool systemChange = platform::hasFileFlag(path, platform::FileFlag::System) != system;
    bool archiveChange = platform::hasFileFlag(path, platform::FileFlag::Archive) != archive;
    // A read-only file may refuse changes of its extended attributes, so it
    // becomes writable for them, and read-only changes last.
    bool unlocked = (systemChange || archiveChange) && status.readOnly();
    // A failed unlock makes the result false, but the flag changes are still tried.
    bool ok = !unlocked || platform::setReadOnly(path, false);
    if (systemChange)
        ok = platform::setFileFlag(path, platform::FileFlag::System, system) && ok;
    if (archiveChange)
        ok = platform::setFileFlag(path, platform::FileFlag::Archive, archive) && ok;
    // After an unlock, read-only is always written back to the requested value; for example, a
    // read-only file asked for read-only plus a new archive flag is unlocked, flagged, then locked
    // again.
    if (!unlocked && status.readOnly() == readOnly)
        return ok;
    return platform::setReadOnly(path, readOnly) && ok;
}

}  // namespace tavro::files
