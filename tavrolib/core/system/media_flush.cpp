// Module C00: flushing, unmounting and ejecting removable media with the
// system's programs.
#include "tavrolib/c00_system.h"

#include "core/text/ansi.h"
#include "core/system/drive_type.h"
#include "core/files/path_text.h"
#include "core/system/tool.h"
#include "platform/volumes.h"

#include <chrono>

using namespace tavro;

namespace {

constexpr auto kToolWait = std::chrono::seconds(30);

bool run(std::vector<std::string> words)
{
    return tools::runTool(words, kToolWait) == tools::ToolRun::Done;
}

// Unmounts the file system of a removable drive.
bool dismount(const platform::MountEntry &mount)
{
    return run({"udisksctl", "unmount", "--block-device", mount.device, "--no-user-interaction"});
}

// Ejects the medium: with eject when present, else by powering the drive
// off with udisksctl.
bool ejectMedium(const platform::MountEntry &mount)
{
    std::string whole = platform::wholeDevice(mount.device);
    if (tools::toolPresent("eject"))
        return run({"eject", whole});
    return run({"udisksctl", "power-off", "--block-device", whole, "--no-user-interaction"});
}

}  // namespace

int32_t C00_FlushMedia(const char *path, TavroBool eject)
{
    auto mount = drives::mountOfPath(text::view(path));
    if (!mount)
        return 0;
    int32_t type = drives::driveTypeOfMount(*mount);
    platform::flushFileSystem(mount->mountPoint);
    bool ejectIt = (eject & 1) != 0;
    if (type == drives::kRemovable && (!dismount(*mount) || (ejectIt && !ejectMedium(*mount))))
        return 0;
    if (type == drives::kOptical && ejectIt && !ejectMedium(*mount))
        return 0;
    return type;
}
