/*
 * Maps paths and mounts to Windows drive type numbers. driveTypeOf decides drive letters and paths
 * with two leading separators itself. For other paths it finds the mount through mountOfPath and
 * classifies it with driveTypeOfMount.
 */
#include "core/system/drive_type.h"

#include "core/files/path_text.h"

namespace tavro::drives {

int32_t driveTypeOfMount(const platform::MountEntry &mount)
{
    switch (platform::mediumOf(mount)) {
    case platform::MediumKind::Fixed:
        return kFixed;
    case platform::MediumKind::Removable:
        return kRemovable;
    case platform::MediumKind::Remote:
        return kRemote;
    case platform::MediumKind::Optical:
        return kOptical;
    case platform::MediumKind::Memory:
        return kMemory;
    case platform::MediumKind::Virtual:
        // Virtual media, like any kind not listed, come out as kUnknown.
        break;
    }
    return kUnknown;
}

std::optional<platform::MountEntry> mountOfPath(std::string_view path)
{
    if (path.size() >= paths::kMaxPath || paths::hasDrive(path))
        return std::nullopt;
    return platform::mountOf(path.empty() ? std::string(".") : paths::localPath(path));
}

int32_t driveTypeOf(std::string_view path)
{
    if (paths::hasDrive(path))
        return kNoRoot;
    // Two leading separators mark a remote path without looking up any mount.
    if (path.size() >= 2 && paths::isSeparator(path[0]) && paths::isSeparator(path[1]))
        return kRemote;
    auto mount = mountOfPath(path);
    return mount ? driveTypeOfMount(*mount) : kNoRoot;
}

}  // namespace tavro::drives
