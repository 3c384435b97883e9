// Module C00: mounted file systems as drives, and their labels.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/system/drive_type.h"
#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"
#include "platform/volumes.h"

#include <set>

using namespace tavro;

const char *C00_GetDriveTypePath(int32_t type, TavroBool withLabel, int32_t n, char, char)
{
    static ResultBuffer<paths::kMaxPath> result;
    // n counts matching mounts from 1; zero or less finds nothing.
    if (n < 1)
        return nullptr;
    std::set<std::string> seen;
    int32_t count = 0;
    for (const platform::MountEntry &mount : platform::mountTable()) {
        // A mount point listed twice counts once, and only its first entry is checked against the
        // type.
        if (!seen.insert(mount.mountPoint).second || drives::driveTypeOfMount(mount) != type)
            continue;
        // Bit 0 of withLabel skips mounts whose device has no label.
        if ((withLabel & 1) && platform::volumeLabel(mount.device).empty())
            continue;
        // n 2 returns the second mount that matches.
        if (++count == n)
            return result.set(paths::joinPath(mount.mountPoint, ""));
    }
    return nullptr;
}

const char *C00_GetVolumeInfo(const char *path, uint32_t *serial, int32_t *driveType)
{
    static ResultBuffer<paths::kMaxPath> result;
    auto mount = drives::mountOfPath(text::view(path));
    auto space = mount ? platform::volumeSpace(mount->mountPoint) : std::nullopt;
    if (serial)
        *serial = space ? space->serial : 0;
    // The type is taken from the path itself, so a drive-letter path gives kNoRoot.
    if (driveType)
        *driveType = drives::driveTypeOf(text::view(path));
    std::string label = mount ? platform::volumeLabel(mount->device) : std::string();
    // Without a label the result is null even though serial and driveType were filled in.
    return label.empty() ? nullptr : result.set(label);
}
