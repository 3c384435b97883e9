// Names of the installer's temporary script files.
#include "tavrolib/c17_registry.h"

#include "core/ansi_text.h"
#include "core/result_buffer.h"
#include "platform/files.h"
#include "platform/places.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr std::size_t kPartCapacity = 20;
constexpr std::size_t kPathCapacity = 300;

// Empty until a caller sets it; the path is then special folder 10 alone, with backslashes turned
// into forward slashes.
std::string scriptFolder;
std::string scriptExtension = "aa$";

// The current local time as "YYYYMMDDhhmmss".
std::string timeStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string scriptFolderPath()
{
    std::string path = tavro::platform::specialFolder(10) + scriptFolder;
    std::replace(path.begin(), path.end(), '\\', '/');
    // A slash is added only after a folder part that was set.
    if (!scriptFolder.empty() && !path.ends_with('/'))
        path += '/';
    return path;
}

}  // namespace

TAVRO_API const char *C17_InstallScriptString(int32_t kind, const char *text)
{
    static tavro::ResultBuffer<kPathCapacity> result;
    // Given texts are cut to kPartCapacity (20) characters, and an empty text leaves the setting
    // as it is, so a call of kind 1 or 2 without text only reads the setting.
    std::string_view given = tavro::text::cut(tavro::text::view(text), kPartCapacity);
    if (kind == 1) {
        if (!given.empty())
            scriptFolder = given;
        return result.set(scriptFolderPath());
    }
    if (kind == 2) {
        if (!given.empty())
            scriptExtension = given;
        return result.set(scriptExtension);
    }
    // Any other kind gets an empty text.
    return result.set("");
}

TAVRO_API const char *C17_InstallScriptFilename(const char *name, TavroBool create)
{
    static tavro::ResultBuffer<kPathCapacity> result;
    std::string folder = scriptFolderPath();
    // The folder is created only on request; otherwise the name is formed even when the folder is
    // missing.
    if (create)
        tavro::platform::makeFolders(folder);
    std::string base = name ? std::string(name) : "*";
    // "T" or "t" gives "si" plus the 14-digit local time, so two calls within the same second get
    // the same name.
    if (base == "T" || base == "t")
        base = "si" + timeStamp();
    return result.set(folder + base + "." + scriptExtension);
}
