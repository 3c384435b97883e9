/*
 * Writes, deletes and looks for install mark files named "@_" + company + "_" + program + ".dax",
 * using the company and program of the current settings. The shared and service folder code uses
 * them to tell whether other programs still use a folder. Because the name comes from settings(),
 * a mark can only be removed again under the same company and program that wrote it.
 */
#include "workplace/paths/install_marks.h"

#include "core/text/ansi.h"
#include "core/files/path_text.h"
#include "core/frame/hooks.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_time.h"
#include "workplace/paths/path_system.h"

#include <cstdio>

namespace tavro::pathsys {

namespace {

constexpr std::string_view kPrefix = "@_";
constexpr std::string_view kExtension = ".dax";

std::string ownMark()
{
    const Settings &s = settings();
    return std::string(kPrefix) + s.company + "_" + s.program + std::string(kExtension);
}

bool isMark(std::string_view name)
{
    // "@_.dax" alone is no mark. The prefix is compared with case, the extension without.
    return name.size() > kPrefix.size() + kExtension.size() && name.starts_with(kPrefix) &&
           text::equalNoCase(name.substr(name.size() - kExtension.size()), kExtension);
}

}  // namespace

bool writeInstallMark(const std::string &folder)
{
    char stamp[64];
    // Date and time are written as the plain decimal numbers C00_CurrentDate and C00_CurrentTime
    // give.
    std::snprintf(stamp, sizeof stamp, "Install Date: %d/%d\r\n", C00_CurrentDate(), C00_CurrentTime());
    std::string content = stamp + settings().company + " " +
                          std::string(paths::lastComponent(paths::withoutTrailingSeparator(folder)));
    std::string file = folder + ownMark();
    int32_t size = static_cast<int32_t>(content.size());
    // Success only when every byte was saved.
    return C00_SaveFile(file.c_str(), content.data(), size, 0, 0, 0, 0) == size;
}

bool removeInstallMark(const std::string &folder)
{
    std::string file = folder + ownMark();
    // The forbidden-write hook sees the deletion before it happens.
    hooks::forbiddenWriteWarning(file, "DeFi2", 0);
    return platform::removeFile(file);
}

bool holdsOtherInstallMarks(const std::string &folder)
{
    auto entries = platform::folderEntries(folder);
    if (!entries)
        return false;
    std::string own = ownMark();
    for (const platform::FolderEntry &entry : *entries)
        if (!entry.folder && isMark(entry.name) && entry.name != own)
            return true;
    return false;
}

}  // namespace tavro::pathsys
