/*
 * Collects the folders to offer from the library's registry store and INI files. For each product,
 * the program folder is read from the registry. The database folder comes from the product's INI
 * file in that folder, else from the registry, else from the site setting. Every path is
 * normalised the same way, so duplicates compare equal when the final list is filtered to existing
 * folders.
 */
#include "access/candidates.h"

#include "tool/files.h"
#include "tool/settings.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c17_registry.h"

#include <algorithm>

namespace grantor {

namespace {

constexpr int32_t kExePath = 0x208002;
constexpr int32_t kDbPath = 0x208003;
constexpr int32_t kMaxPath = 260;

// '\' as '/', without trailing separators (the root stays "/").
std::string normalised(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    // At least one character is always kept, so "/" stays as it is and "C:\data\" becomes
    // "C:/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string registryText(const char *product, int32_t which)
{
    char text[1024] = {};
    if (!C17_GetSetDelRegister(TAVRO_REG_READ, which, nullptr, text, sizeof text, nullptr, "TAVRO", 0, product, 0))
        return {};
    return normalised(text);
}

// "Db00Path" of section "GENERAL" in the product's INI file in its program folder.
std::string iniDatabasePath(const std::string &programFolder, const char *product)
{
    if (programFolder.empty())
        return {};
    // Without this special case, a program folder of "/" would give "//NAME.ini".
    std::string file = (programFolder == "/" ? std::string() : programFolder) + "/" + product + ".ini";
    // The extra byte leaves room for the terminating zero after a value of kMaxPath characters.
    char value[kMaxPath + 1] = {};
    TavroIni ini = nullptr;
    // A missing or unreadable INI file gives an empty path, so the caller falls back to the
    // registry.
    if (!C15_IniOpen(&ini, file.c_str()))
        return {};
    C15_IniReadWrite(&ini, "GENERAL", "Db00Path", value, TAVRO_INI_TEXT + kMaxPath, 0, nullptr);
    C15_IniClose(&ini);
    return normalised(value);
}

}  // namespace

std::vector<std::string> candidateFolders()
{
    std::vector<std::string> programs, databases;
    for (const char *product : kProducts) {
        std::string program = registryText(product, kExePath);
        std::string database = iniDatabasePath(program, product);
        if (database.empty())
            database = registryText(product, kDbPath);
        // An installed product without a database folder of its own: the
        // practice's, which a technician set for every workstation.
        if (database.empty() && !program.empty())
            database = normalised(tavro::ini::siteValue("GENERAL", "Db00Path").value_or(std::string()));
        programs.push_back(program);
        databases.push_back(database);
    }
    std::vector<std::string> result;
    // Program folders go ahead of database folders: with two products, the order is program 1,
    // program 2, database 1, database 2 before filtering.
    programs.insert(programs.end(), databases.begin(), databases.end());
    // Duplicates are caught by exact text after normalising, so two products sharing one database
    // folder list it once. Paths that are missing or are files are dropped.
    for (const std::string &folder : programs)
        if (!folder.empty() && tavro::platform::fileStatus(folder).isFolder() &&
            std::find(result.begin(), result.end(), folder) == result.end())
            result.push_back(folder);
    return result;
}

}  // namespace grantor
