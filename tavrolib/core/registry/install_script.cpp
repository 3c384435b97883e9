// Names of the installer's temporary script files.
#include "tavrolib/c17_registry.h"

#include "core/text/ansi.h"
#include "core/dates/local_clock.h"
#include "core/frame/result_buffer.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/lasting.h"

#include <algorithm>
#include <string>

namespace {

// The folder and extension given to C17_InstallScriptString are cut to this many characters.
constexpr std::size_t kPartCapacity = 20;
constexpr std::size_t kPathCapacity = 300;

struct ScriptNames {
    std::string folder;
    std::string extension = "aa$";
};
// Shared by both functions: C17_InstallScriptString sets the folder below special folder 10 and
// the extension, and C17_InstallScriptFilename builds names from them.
tavro::platform::Lasting<ScriptNames> script;

// The current local time as "YYYYMMDDhhmmss".
std::string timeStamp()
{
    TavroSystemTime now = tavro::dates::localNow();
    const char *text = C00_GetFormatedTime(tavro::dates::dateOf(now), tavro::dates::timeOf(now), nullptr, nullptr, 64);
    return text ? text : "";
}

std::string scriptFolderPath()
{
    std::string path = tavro::platform::specialFolder(10) + script->folder;
    // Backslashes become '/'. A trailing '/' is added only when a folder part is set, so with no
    // folder the special folder is returned as it is.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!script->folder.empty() && !path.ends_with('/'))
        path += '/';
    return path;
}

}  // namespace

TAVRO_API const char *C17_InstallScriptString(int32_t kind, const char *text)
{
    static tavro::ResultBuffer<kPathCapacity> result;
    std::string_view given = tavro::text::cut(tavro::text::view(text), kPartCapacity);
    // An empty or null text only queries the current value. Kinds other than 1 and 2 return the
    // empty text.
    if (kind == 1) {
        if (!given.empty())
            script->folder = given;
        return result.set(scriptFolderPath());
    }
    if (kind == 2) {
        if (!given.empty())
            script->extension = given;
        return result.set(script->extension);
    }
    return result.set("");
}

TAVRO_API const char *C17_InstallScriptFilename(const char *name, TavroBool create)
{
    static tavro::ResultBuffer<kPathCapacity> result;
    std::string folder = scriptFolderPath();
    // Folders are created only on request; otherwise the name is returned even when its folder
    // does not exist.
    if (create)
        tavro::platform::makeFolders(folder);
    std::string base = name ? std::string(name) : "*";
    // "T" or "t" asks for a name made of "si" and the 14-digit local time. A null name uses "*" as
    // the base.
    if (base == "T" || base == "t")
        base = "si" + timeStamp();
    return result.set(folder + base + "." + script->extension);
}
