// Mounted file systems: the mount table, the mount that holds a path, its
// space, label and serial number, and what kind of medium it lies on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::platform {

struct MountEntry {
    std::string device;      // "/dev/sda1", "server:/share", "tmpfs", ...
    std::string mountPoint;  // absolute, without a trailing '/' (except "/")
    std::string fsType;
};

// The entries of a mount table in the format of /proc/self/mounts (octal
// escapes such as "\040" decoded); malformed lines are skipped.
std::vector<MountEntry> parseMountTable(std::string_view text);

// The mount table of this process.
std::vector<MountEntry> mountTable();

// The mount that holds `path`, or holds its nearest existing folder.
std::optional<MountEntry> mountOf(const std::string &path);

struct VolumeSpace {
    uint64_t total = 0;      // bytes
    uint64_t available = 0;  // bytes this process may still fill
    uint32_t serial = 0;     // the file system id
};

// The space of the file system that holds `path` (or its nearest existing
// folder).
std::optional<VolumeSpace> volumeSpace(const std::string &path);

// The label of a block device from the udev links in /dev/disk/by-label;
// empty when it has none.
std::string volumeLabel(const std::string &device);

enum class MediumKind { Fixed, Removable, Remote, Optical, Memory, Virtual };

// What `mount` lies on: a network file system, an optical disc, memory
// (tmpfs, ramfs), a removable block device (sysfs under `sysRoot`), any
// other block device, or a file system of the kernel (proc, sysfs, ...).
MediumKind mediumOf(const MountEntry &mount, const std::string &sysRoot = "/sys");

// Writes everything cached for the file system that holds `path` to its
// medium (syncfs); false when it cannot be opened.
bool flushFileSystem(const std::string &path);

// The whole block device that holds a partition ("/dev/sdb1" -> "/dev/sdb"),
// or the device itself when it is whole.
std::string wholeDevice(const std::string &device, const std::string &sysRoot = "/sys");

}  // namespace tavro::platform
