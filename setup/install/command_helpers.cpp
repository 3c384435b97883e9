// Helpers shared by the install command files.
#include "install/install_commands.h"

#include "tavrolib/c00_files.h"

#include <cstdio>
#include <cstring>

namespace tavro::setup::install {

// Copies `src` into the runner's text slot with room for capacity characters plus the terminating
// NUL, so a longer source is cut at the capacity. A null `src` stores empty text.
void setText(InstallRunner &runner, Text which, const char *src)
{
    std::snprintf(runner.text(which), static_cast<size_t>(InstallValues::capacity(which)) + 1, "%s",
                  src ? src : "");
}

// Joins `folder` and `name` with '/' unless `folder` is empty or already ends in '/' or '\\'. The
// result is cut to 260 characters, so `out` must hold 261 bytes. A null `name` gives the folder
// with a trailing separator, for example "/opt/x" -> "/opt/x/".
const char *folderPath(const char *folder, const char *name, char *out)
{
    size_t length = std::strlen(folder);
    bool separated = length == 0 || folder[length - 1] == '/' || folder[length - 1] == '\\';
    std::snprintf(out, 261, "%s%s%s", folder, separated ? "" : "/", name ? name : "");
    return out;
}

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// True when a ".." step of the relative `path` climbs above its start.
bool leavesItsFolder(const char *path)
{
    // Each named step adds one level and each ".." removes one. "." steps and the empty steps
    // between doubled separators do not count. Example: "a/../.." -> 1, 0, -1 -> true.
    int32_t depth = 0;
    for (const char *step = path; *step;) {
        size_t length = std::strcspn(step, "/\\");
        if (length == 2 && step[0] == '.' && step[1] == '.') {
            if (--depth < 0)
                return true;
        } else if (length > 0 && !(length == 1 && step[0] == '.')) {
            ++depth;
        }
        step += length;
        while (isSeparator(*step))
            ++step;
    }
    return false;
}

}  // namespace

// An absolute `relative` is copied as it stands, without the ".." check. Otherwise it is joined to
// the InstallFromPath text, which must itself be absolute. Each refusal is reported and gives
// nullptr. `out` needs 261 bytes.
const char *sourcePath(InstallRunner &runner, const char *relative, char *out)
{
    if (isSeparator(relative[0])) {
        if (std::strlen(relative) >= 260) {
            runner.reportFailure("The source %s is too long and is not read", relative);
            return nullptr;
        }
        return std::strcpy(out, relative);
    }
    const char *source = runner.text(Text::InstallFromPath);
    if (!isSeparator(source[0])) {
        runner.reportFailure("The installation source \"%s\" is no absolute folder; %s is not read", source,
                             relative);
        return nullptr;
    }
    if (leavesItsFolder(relative)) {
        runner.reportFailure("The source %s leaves the installation source %s and is not read", relative, source);
        return nullptr;
    }
    size_t length = std::strlen(source);
    bool separated = isSeparator(source[length - 1]);
    // `!separated` counts the '/' that folderPath will insert. The total must stay under 260 so
    // the joined path is never cut.
    if (length + !separated + std::strlen(relative) >= 260) {
        runner.reportFailure("The source %s in %s is too long and is not read", relative, source);
        return nullptr;
    }
    return folderPath(source, relative, out);
}

// Same rules as sourcePath, but the result ends in a separator, ready for a mask or a file name to
// be appended.
const char *sourceFolder(InstallRunner &runner, const char *relative, char *out)
{
    char path[261];
    return sourcePath(runner, relative, path) ? folderPath(path, nullptr, out) : nullptr;
}

}  // namespace tavro::setup::install
