// The path system set up from the program's version file at library start
// (init flags bit 3).
#include "tavrolib/c04_paths.h"

#include "workplace/start_stop.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c15_ini.h"
#include "workplace/paths/application_identity.h"

#include <string>

namespace {

constexpr std::size_t kMaxText = 1100;
constexpr const char *kSection = "PathSys";

struct VersionFile {
    int32_t mode = 0;
    std::string company;
    std::string program;
};

std::string readText(TavroIni *ini, const char *key)
{
    std::string value(kMaxText + 1, '\0');
    C15_IniReadWrite(ini, kSection, key, value.data(), TAVRO_INI_TEXT + kMaxText, 0, nullptr);
    value.resize(value.find('\0'));
    return value;
}

// [PathSys] "mode", "cmp" and "snm" of <base path>.ver; whatever is missing
// stays empty.
VersionFile readVersionFile()
{
    VersionFile file;
    const char *name = C04_GetApplicationFileNameModif("ver", 1, nullptr);
    TavroIni ini = nullptr;
    if (!name || !C15_IniOpen(&ini, name))
        return file;
    C15_IniReadWrite(&ini, kSection, "mode", &file.mode, TAVRO_INI_INT, 0, nullptr);
    file.company = readText(&ini, "cmp");
    file.program = readText(&ini, "snm");
    C15_IniClose(&ini);
    return file;
}

// The value of the tag `tag` in the executable's version comments.
std::string versionTag(const char *tag)
{
    const char *value = C00_TestAppTags(nullptr, 0, tag, "");
    return value ? value : "";
}

}  // namespace

namespace tavro::lifecycle {

void initPathSystemFromVersionFile()
{
    VersionFile file = readVersionFile();
    if (file.company.empty())
        file.company = versionTag("pscmp:");
    if (file.program.empty())
        file.program = versionTag("pssnm:");
    if (file.program.empty())
        file.program = pathsys::executableName();
    if (!file.company.empty() && !file.program.empty())
        C04_PS_InitPathSystem(file.company.c_str(), file.program.c_str(), file.mode, nullptr);
}

}  // namespace tavro::lifecycle
