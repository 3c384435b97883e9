// Helpers shared by the install command files.
#include "install/install_commands.h"

#include "tavrolib/c00_files.h"

#include <cstdio>
#include <cstring>

namespace tavro::setup::install {

void setText(InstallRunner &runner, Text which, const char *src)
{
    std::snprintf(runner.text(which), static_cast<size_t>(InstallValues::capacity(which)) + 1, "%s",
                  src ? src : "");
}

const char *folderPath(const char *folder, const char *name, char *out)
{
    size_t length = std::strlen(folder);
    bool separated = length == 0 || folder[length - 1] == '/' || folder[length - 1] == '\\';
    std::snprintf(out, 261, "%s%s%s", folder, separated ? "" : "/", name ? name : "");
    return out;
}

const char *sourceFolder(InstallRunner &runner, const char *relative, char *out)
{
    if (relative[0] == '/' || relative[0] == '\\')
        return folderPath(relative, nullptr, out);
    char joined[261];
    folderPath(runner.text(Text::InstallFromPath), relative, joined);
    return folderPath(joined, nullptr, out);
}

}  // namespace tavro::setup::install
