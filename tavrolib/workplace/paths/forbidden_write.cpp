// Module C00: the warning about writes to protected places, active while the
// folder emulation is on.
#include "tavrolib/c04_paths.h"

#include "core/text/ansi.h"
#include "core/frame/hooks.h"
#include "platform/append_file.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c17_registry.h"
#include "workplace/paths/folder_emulation.h"
#include "workplace/paths/special_folders.h"

#include <algorithm>

namespace {

// Warning texts are cut to this many characters.
constexpr std::size_t kMaxWarning = 410;
constexpr int32_t kTimeOfDay = 6;
// Only the low 32 bits of a root are compared, against the 32-bit TAVRO_HKEY values.
constexpr uint32_t kRootMask = 0xFFFFFFFFu;

// The system folder, program files and the system libraries.
constexpr int kProtectedFolders[] = {1, 2, 3};

// Windows paths into protected places, as they follow the drive letter.
constexpr std::string_view kProtectedWindowsPlaces[] = {
    ":\\Program Files\\", ":\\progra~1\\", ":\\Program Data\\", ":\\progra~2\\", ":\\Windows\\",
};

struct RootName {
    uint32_t root;
    std::string_view name;
};

constexpr RootName kRootNames[] = {
    {static_cast<uint32_t>(TAVRO_HKEY_CLASSES_ROOT), "HKEY_CLASSES_ROOT"},
    {static_cast<uint32_t>(TAVRO_HKEY_CURRENT_USER), "HKEY_CURRENT_USER"},
    {static_cast<uint32_t>(TAVRO_HKEY_LOCAL_MACHINE), "HKEY_LOCAL_MACHINE"},
    {static_cast<uint32_t>(TAVRO_HKEY_USERS), "HKEY_USERS"},
    {static_cast<uint32_t>(TAVRO_HKEY_CURRENT_CONFIG), "HKEY_CURRENT_CONFIG"},
};

// Turns every '/' and '\' into `separator`.
std::string withSeparator(std::string_view path, char separator)
{
    std::string out(path);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '/' || c == '\\'; }, separator);
    return out;
}

bool inProtectedFolder(std::string_view path)
{
    std::string local = withSeparator(path, '/');
    for (int number : kProtectedFolders) {
        std::string folder = tavro::pathsys::specialFolder(number);
        // Matches a path inside the folder, or the folder itself given without its trailing
        // separator: "/opt/x" against "/opt/x/".
        if (!folder.empty() && (local.starts_with(folder) || local + '/' == folder))
            return true;
    }
    return false;
}

bool inProtectedWindowsPlace(std::string_view path)
{
    if (path.size() < 2)
        return false;
    // Skips the drive letter and compares without case from the colon on: "C:/Program Files/app"
    // becomes ":\Program Files\app" and matches.
    std::string rest = withSeparator(path.substr(1), '\\');
    return std::any_of(std::begin(kProtectedWindowsPlaces), std::end(kProtectedWindowsPlaces),
                       [&](std::string_view place) { return tavro::text::findNoCase(rest, place) == 0; });
}

bool suspicious(std::string_view path, uint32_t root)
{
    // Anything under HKEY_LOCAL_MACHINE counts, whether it is given as the root or as the path
    // text (in any case).
    return root == static_cast<uint32_t>(TAVRO_HKEY_LOCAL_MACHINE) ||
           tavro::text::findNoCase(path, "HKEY_LOCAL_MACHINE") == 0 || inProtectedFolder(path) ||
           inProtectedWindowsPlace(path);
}

std::string_view rootName(uint32_t root)
{
    for (const RootName &entry : kRootNames)
        if (entry.root == root)
            return entry.name;
    // Roots not in the table are shown as "HKEY_?".
    return "HKEY_?";
}

std::string warningText(std::string_view path, std::string_view tag, uint32_t root)
{
    // Example: tag "DeFi2", root 0, path "/x" gives "DeFi2", CR LF, two blanks, "/x", CR LF. A
    // non-zero root puts its name and '\' before the path.
    std::string text = std::string(tag) + "\r\n  ";
    if (root != 0)
        text += std::string(rootName(root)) + "\\";
    text += std::string(path) + "\r\n";
    // A cut at the limit may drop the closing CR LF.
    return text.substr(0, kMaxWarning);
}

}  // namespace

namespace tavro::emulation {

void warnForbiddenWrite(std::string_view path, std::string_view tag, uintptr_t root)
{
    const emulation::Switches &switches = emulation::switches();
    uint32_t rootKey = static_cast<uint32_t>(root & kRootMask);
    // Nothing is done while the emulation is off or the place is not protected. Logging and
    // showing are independent; either, both or neither may happen.
    if (switches.mode == 0 || !suspicious(path, rootKey))
        return;
    std::string text = warningText(path, tag, rootKey);
    if (switches.log) {
        // The log entry is a time stamp line followed by the warning text.
        const char *now = C00_GetFormatedTime(C00_CurrentDate(), C00_CurrentTime(), nullptr, nullptr, kTimeOfDay);
        platform::appendToFile(emulation::warningLog(), std::string(text::view(now)) + "\r\n" + text);
    }
    if (switches.show)
        hooks::showErrorBox("FWW\n" + text);
}

}  // namespace tavro::emulation

void C00_ForbiddenWriteWarning(const char *path, const char *tag, uintptr_t root)
{
    tavro::emulation::warnForbiddenWrite(tavro::text::view(path), tavro::text::view(tag), root);
}
