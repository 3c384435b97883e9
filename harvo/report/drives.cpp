/*
 * Collects one DriveFacts per mount point of a drive-like type, reading label, serial, file
 * system, longest name and space, and formats each as a fixed-column line. driveLine starts from a
 * blank-padded line and places the fields by column with putField, whose trailing blanks the next
 * field overwrites.
 */
#include "report/drives.h"

#include "output/layout.h"
#include "tool/files.h"
#include "tool/text.h"

#include "tavrolib/c00_files.h"

#include <set>
#include <sys/statvfs.h>

namespace harvo {

namespace {

const char *typeName(int32_t type)
{
    switch (type) {
    case C00_DRIVE_REMOVABLE:
        return "removable";
    case C00_DRIVE_FIXED:
        return "fixed";
    case C00_DRIVE_REMOTE:
        return "network";
    case C00_DRIVE_CDROM:
        return "CD/DVD";
    case C00_DRIVE_RAMDISK:
        return "RAM disk";
    default:
        return nullptr;
    }
}

// The longest file name the file system takes; 0 when it cannot be asked.
uint32_t longestFileName(const std::string &mountPoint)
{
    struct statvfs facts {};
    // A failed query gives 0, which driveLine reads as no volume, so no length or sizes are shown.
    if (statvfs(tavro::platform::onSystem(mountPoint), &facts) != 0)
        return 0;
    return static_cast<uint32_t>(facts.f_namemax);
}

uint64_t spaceOf(const std::string &mountPoint, bool free)
{
    uint32_t high = 0;
    const auto low = static_cast<uint32_t>(C00_GetDiskSpace(0, mountPoint.c_str(), &high, free ? 1 : 0, 0));
    // The library returns the byte count in two halves, joined here into 64 bits.
    return (static_cast<uint64_t>(high) << 32) | low;
}

void putField(std::string &line, std::size_t position, const std::string &field)
{
    putAt(line, position, field + std::string(17, ' '));
}

void putRight(std::string &line, std::size_t column, const std::string &field)
{
    // Fields shorter than 8 end at column + 7: "1234" at 48 starts at 52; longer fields start at
    // the column itself.
    putField(line, field.size() < 8 ? column + 8 - field.size() : column, field);
}

}  // namespace

std::vector<DriveFacts> collectDrives()
{
    std::vector<DriveFacts> drives;
    std::set<std::string> seen;
    for (const auto &mount : tavro::platform::mountTable()) {
        const int32_t type = C00_GetDriveType(mount.mountPoint.c_str());
        // Mount points of other types are skipped, and a point listed twice is kept only the first
        // time.
        if (!typeName(type) || !seen.insert(mount.mountPoint).second)
            continue;
        DriveFacts drive;
        drive.mountPoint = mount.mountPoint;
        drive.driveType = type;
        drive.holdsSystem = mount.mountPoint == "/";
        const char *label = C00_GetVolumeInfo(mount.mountPoint.c_str(), &drive.serial, nullptr);
        drive.label = label ? label : "";
        drive.fileSystem = mount.fsType.substr(0, 32);
        drive.nameLength = longestFileName(mount.mountPoint);
        drive.totalBytes = spaceOf(mount.mountPoint, false);
        drive.freeBytes = spaceOf(mount.mountPoint, true);
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::string megabytes(uint64_t bytes)
{
    const uint64_t mb = bytes / 1048576u;
    // 2^32 MB equals 4096 TB, the point past which the value no longer fits the %u field.
    return mb > UINT32_MAX ? std::string(">4096 TB") : format("%u", static_cast<unsigned>(mb));
}

std::string driveLine(const DriveFacts &drive)
{
    const bool noVolume = drive.driveType == C00_DRIVE_FIXED && drive.nameLength == 0;
    const char *type = noVolume ? "???" : typeName(drive.driveType);
    // The type begins at column 6, after a blank, the '>' or blank mark and four more blanks.
    std::string line = format(" %c    %s", drive.holdsSystem ? '>' : ' ', type ? type : "???") + std::string(31, ' ');
    if (drive.serial != 0)
        putField(line, 17, format("%X", drive.serial));
    putField(line, 29, noVolume || drive.driveType == C00_DRIVE_REMOTE ? std::string() : drive.fileSystem);
    if (drive.nameLength != 0) {
        putField(line, 38, format("%u", drive.nameLength));
        putRight(line, 48, megabytes(drive.totalBytes));
        putRight(line, 60, megabytes(drive.freeBytes));
    }
    std::string name = oneLine(drive.mountPoint);
    if (!drive.label.empty())
        name += " [" + oneLine(drive.label) + "]";
    putAt(line, 72, name);
    return line;
}

void writeDrives(ReportWriter &writer, const std::vector<DriveFacts> &drives)
{
    writer.bold(" Disk drives: ");
    writer.text(std::string(kCrLf) +
                "      type       serial nr.  fsystem  fnames     size MB     free MB    name" + kCrLf);
    for (const DriveFacts &drive : drives)
        writer.text(driveLine(drive) + kCrLf);
}

}  // namespace harvo
