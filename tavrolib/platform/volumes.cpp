/*
 * Reads the process's mount table from /proc/self/mounts into MountEntry values, decoding the
 * octal escapes of each field and trimming trailing slashes from mount points. mountOf resolves a
 * path to its nearest existing real folder and picks the table entry with the longest mount point
 * above it. volumeSpace and flushFileSystem ask statvfs and syncfs about that same nearest folder.
 * Device questions go through sysfs under sysRoot: wholeDevice climbs from a partition to its
 * disk, and mediumOf decides by file-system type first and reads the disk's removable flag only
 * for /dev devices.
 */
#include "platform/volumes.h"

#include "platform/system_text.h"

#include "platform/file_status.h"
#include "platform/read_file.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// Octal escapes of the mount table: "\040" is a blank, "\011" a tab, ...
std::string unescape(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound makes sure three characters follow the backslash, so a backslash near the end
        // of the field is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            std::string_view digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                // The three digits are read as octal, e.g. "040" gives 32, a blank; the loop then
                // skips past them.
                out += static_cast<char>(std::strtol(std::string(digits).c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        // Fields are split on runs of blanks and tabs, so no empty field is ever produced.
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t", at);
        // When no separator follows, substr with npos takes the rest of the line, and setting at
        // to npos ends the loop.
        fields.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        at = end;
    }
    return fields;
}

// Whether `mountPoint` is `path` or a folder above it.
bool holds(const std::string &mountPoint, const std::string &path)
{
    // The root holds every absolute path.
    if (mountPoint == "/")
        return true;
    // The check of the next character stops "/mnt/a" from holding "/mnt/ab".
    return path.starts_with(mountPoint) && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> types)
{
    for (std::string_view t : types)
        if (type == t)
            return true;
    return false;
}

std::string parentOf(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    // A slash at index 0 ("/sda") also gives an empty string, so the root is never returned as a
    // parent.
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The sysfs folder of a block device, resolved.
std::string blockFolder(const std::string &device, const std::string &sysRoot)
{
    // Links such as those under /dev/disk are resolved to the real node, whose base name is the
    // one sysfs uses; the unresolved name is the fallback.
    std::string resolved = realPath(device);
    std::string name = baseName(resolved.empty() ? device : resolved);
    return name.empty() ? std::string() : realPath(sysRoot + "/class/block/" + name);
}

}  // namespace

std::vector<MountEntry> parseMountTable(std::string_view text)
{
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto fields = fieldsOf(line);
        // Empty lines, lines with fewer than three fields and lines whose mount point is not
        // absolute are skipped.
        if (fields.size() < 3 || fields[1].empty() || fields[1][0] != '/')
            continue;
        // Only the device and mount point go through fromSystem; the type is just unescaped.
        MountEntry entry{fromSystem(unescape(fields[0])), fromSystem(unescape(fields[1])), unescape(fields[2])};
        // E.g. "/mnt/x//" becomes "/mnt/x", while "/" is kept.
        while (entry.mountPoint.size() > 1 && entry.mountPoint.back() == '/')
            entry.mountPoint.pop_back();
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<MountEntry> mountTable()
{
    return parseMountTable(readWholeFile("/proc/self/mounts"));
}

std::optional<MountEntry> mountOf(const std::string &path)
{
    // The folder is resolved so that a path through a symbolic link is compared with the real
    // mount points.
    std::string folder = realPath(existingFolderOf(path));
    if (folder.empty())
        return std::nullopt;
    std::optional<MountEntry> best;
    // The longest holding mount point wins; with >= a later entry of the same length replaces an
    // earlier one, so a mount made over another one is chosen.
    for (MountEntry &entry : mountTable())
        if (holds(entry.mountPoint, folder) && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = std::move(entry);
    return best;
}

std::optional<VolumeSpace> volumeSpace(const std::string &path)
{
    std::string folder = existingFolderOf(path);
    struct statvfs st {};
    if (folder.empty() || ::statvfs(onSystem(folder), &st) != 0)
        return std::nullopt;
    VolumeSpace space;
    // Block counts are widened to 64 bits before being multiplied by the fragment size, so a large
    // volume's byte count is kept whole.
    space.total = static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
    space.available = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
    space.serial = static_cast<uint32_t>(st.f_fsid);
    return space;
}

std::string volumeLabel(const std::string &device)
{
    std::string target = realPath(device);
    const std::string folder = "/dev/disk/by-label";
    // A device that cannot be resolved has nothing to compare the links with, so the folder is not
    // scanned.
    DIR *dir = target.empty() ? nullptr : ::opendir(onSystem(folder));
    if (!dir)
        return {};
    std::string label;
    while (const dirent *entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Each link name is resolved and compared with the resolved device; the first match gives
        // the label.
        if (name != "." && name != ".." && realPath(folder + "/" + fromSystem(name)) == target) {
            // udev writes a blank of a label as "\x20".
            for (std::size_t at; (at = name.find("\\x")) != std::string::npos && at + 4 <= name.size();)
                name.replace(at, 4, 1, static_cast<char>(std::strtol(name.substr(at + 2, 2).c_str(), nullptr, 16)));
            label = fromSystem(name);
            break;
        }
    }
    ::closedir(dir);
    return label;
}

bool flushFileSystem(const std::string &path)
{
    std::string folder = existingFolderOf(path);
    // Any descriptor on the file system is enough for syncfs, so the folder itself is opened
    // read-only.
    int fd = folder.empty() ? -1 : ::open(onSystem(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

std::string wholeDevice(const std::string &device, const std::string &sysRoot)
{
    std::string folder = blockFolder(device, sysRoot);
    // Only a partition's sysfs folder has a "partition" file; a whole disk, or a device sysfs does
    // not know, is returned unchanged.
    if (folder.empty() || !fileStatus(folder + "/partition").exists())
        return device;
    // A partition's resolved folder lies inside its disk's folder, e.g. ".../block/sdb/sdb1" gives
    // "sdb" and so "/dev/sdb".
    std::string parent = baseName(parentOf(folder));
    return parent.empty() ? device : "/dev/" + parent;
}

MediumKind mediumOf(const MountEntry &mount, const std::string &sysRoot)
{
    const std::string &type = mount.fsType;
    // Network, optical and memory file systems are recognised by their type alone, before the
    // device is looked at.
    if (isOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "ceph", "glusterfs", "afs",
                       "davfs", "fuse.sshfs", "fuse.davfs2"}))
        return MediumKind::Remote;
    if (isOneOf(type, {"iso9660", "udf"}))
        return MediumKind::Optical;
    if (isOneOf(type, {"tmpfs", "ramfs"}))
        return MediumKind::Memory;
    // Without a /dev device, the listed types count as Fixed and every other type, such as proc,
    // as Virtual.
    if (!mount.device.starts_with("/dev/"))
        return isOneOf(type, {"overlay", "btrfs", "zfs", "fuseblk"}) ? MediumKind::Fixed : MediumKind::Virtual;
    std::string folder = blockFolder(wholeDevice(mount.device, sysRoot), sysRoot);
    // The removable flag sits on the whole disk, hence wholeDevice first; when the sysfs folder is
    // missing the medium counts as Fixed.
    if (!folder.empty() && readWholeFile(folder + "/removable").starts_with('1'))
        return MediumKind::Removable;
    return MediumKind::Fixed;
}

}  // namespace tavro::platform
