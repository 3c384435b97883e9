// The database program as the library finds it, and module C04's lookup of
// its folder.
#include "tavrolib/c04_paths.h"

#include "core/frame/result_buffer.h"
#include "platform/file_status.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c17_registry.h"
#include "workplace/paths/database_program.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/path_system.h"
#include "workplace/paths/special_folders.h"

namespace tavro::pathsys {

namespace {

// The company name under which the path system, the registry lookup and the Program Files folder
// look for the database program.
constexpr const char *kCompany = "TAVRO";
constexpr int32_t kExePathValue = 0x208002;
constexpr int kProgramFiles = 2;
constexpr int kUserIniKind = 9;
constexpr int32_t kFromRegistration = 2;
constexpr int32_t kExists = 1;
constexpr std::size_t kMaxCachePath = 260;

// The database program's per-user INI file, formed by a path system set
// up for it for this one question.
std::string databaseIniFile()
{
    // The current path-system settings are saved, the path system is set up for the database
    // program, and the settings are restored once the file name has been copied into a string.
    Settings own = settings();
    C04_PS_InitPathSystem(kCompany, databaseProgramName(0).c_str(), 0, nullptr);
    const char *file = C04_PS_GetFolderFile(kUserIniKind, 1, 0, nullptr, nullptr, nullptr);
    std::string result = file ? file : "";
    restore(std::move(own));
    return result;
}

std::string registeredFolder(const std::string &program)
{
    char text[kMaxStored + 1] = {};
    // 0 from the registry read means no registered folder, giving the empty text.
    if (!C17_GetSetDelRegister(TAVRO_REG_READ, kExePathValue, nullptr, text, sizeof text, nullptr, kCompany, 0,
                               program.c_str(), 0))
        return {};
    return folderOf(text, false);
}

}  // namespace

std::string databaseProgramName(int32_t edition)
{
    // The edition is compared with the character codes of 'V' and 'v'.
    return edition == 'V' || edition == 'v' ? "kartexv" : "kartex";
}

std::string databaseCachePath()
{
    std::string file = databaseIniFile();
    TavroIni ini = nullptr;
    if (file.empty() || !C15_IniOpen(&ini, file.c_str()))
        return {};
    TavroBool caching = 0;
    C15_IniReadWrite(&ini, "General", "CachingD", &caching, TAVRO_INI_BOOL, 0, nullptr);
    C15_IniReadWrite(&ini, "General", "Caching", &caching, TAVRO_INI_BOOL, 0, nullptr);
    char path[kMaxCachePath + 1] = {};
    if (caching) {
        C15_IniReadWrite(&ini, "General", "CachePathD", path, TAVRO_INI_TEXT + kMaxCachePath, 0, nullptr);
        C15_IniReadWrite(&ini, "General", "CachePath", path, TAVRO_INI_TEXT + kMaxCachePath, 0, nullptr);
    }
    C15_IniClose(&ini);
    return folderOf(path, false);
}

}  // namespace tavro::pathsys

const char *C04_PS_GetKartexFolder(int32_t edition, int32_t *found)
{
    using namespace tavro::pathsys;
    static tavro::ResultBuffer<kMaxStored> result;
    std::string program = databaseProgramName(edition);
    std::string folder = registeredFolder(program);
    // The origin is 2 for a registered folder, 0 for one formed from Program Files.
    int32_t origin = folder.empty() ? 0 : kFromRegistration;
    if (folder.empty()) {
        std::string programFiles = specialFolder(kProgramFiles);
        // Without a registered folder, the company and program folders below Program Files, e.g.
        // "TAVRO/kartexv/" for edition 'V'; empty when Program Files is not known.
        folder = programFiles.empty() ? std::string() : programFiles + kCompany + "/" + program + "/";
    }
    // 1 is added when the folder exists, so a registered existing folder gives 3, a formed missing
    // one gives 0.
    if (found)
        *found = origin + (!folder.empty() && tavro::platform::fileStatus(folder).isFolder() ? kExists : 0);
    return result.set(folder);
}
