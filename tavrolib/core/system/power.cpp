// Module C00: switching the computer off, restarting and suspending it --
// only when the machine's settings allow it, or recorded as a dry run.
#include "tavrolib/c00_system.h"
#include "tavrolib/c17_registry.h"

#include "core/text/ansi.h"
#include "core/system/tool.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/replacement_file.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>

using namespace tavro;

namespace {

constexpr auto kCommandWait = std::chrono::seconds(30);
constexpr const char *kDryRunVariable = "TAVRO_POWER_DRY_RUN";
constexpr const char *kSettingsKey = "SOFTWARE\\TAVRO";
constexpr const char *kSettingName = "PowerActions";

// Both restart kinds map to the same "reboot" verb. Any other kind gives nullptr, which makes
// C00_ExitWindows return 0 before the dry-run or settings checks run.
const char *actionOf(int32_t kind)
{
    switch (kind) {
    case C00_EXIT_POWER_OFF:
        return "poweroff";
    case C00_EXIT_RESTART:
    case C00_EXIT_RESTART_INSTALL:
        return "reboot";
    case C00_EXIT_SUSPEND:
        return "suspend";
    case C00_EXIT_HIBERNATE:
        return "hibernate";
    default:
        return nullptr;
    }
}

// Any non-empty value turns the dry run on, so "0" or "no" count as set just as "1" does.
bool dryRun()
{
    const char *value = std::getenv(kDryRunVariable);
    return value && *value;
}

// Only a machine-wide value equal to "system", in any letter case, allows real power actions.
// Every other value refuses them.
bool allowed()
{
    char value[32] = "";
    C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, kSettingsKey, kSettingName, value, sizeof value);
    return text::equalNoCase(value, "system");
}

// Appends one line to power-requests.log in the runtime folder: the systemctl verb, then the kind
// and the reason as decimal numbers. It returns false when there is no runtime folder, the file
// cannot be opened or the write fails. Mode 0600 applies only when the file is created.
bool record(const char *action, int32_t kind, int32_t reason)
{
    std::string folder = platform::runtimeFolder();
    if (folder.empty())
        return false;
    platform::UniqueFd fd = platform::openFile(folder + "power-requests.log", O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::string line = std::string(action) + " " + std::to_string(kind) + " " + std::to_string(reason) + "\n";
    return fd.valid() && platform::writeAll(fd.get(), line.data(), line.size());
}

}  // namespace

// The order matters: an unknown kind is refused first, a dry run is recorded even where the
// settings forbid real actions, and only then are the settings checked. Only a systemctl that ends
// with code 0 within 30 seconds counts; one still running after the wait gives 0.
TavroBool C00_ExitWindows(int32_t kind, int32_t reason)
{
    const char *action = actionOf(kind);
    if (!action)
        return 0;
    if (dryRun())
        return record(action, kind, reason);
    if (!allowed())
        return 0;
    return tools::runTool({"systemctl", action}, kCommandWait) == tools::ToolRun::Done;
}
