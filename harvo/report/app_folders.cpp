/*
 * Builds the list of folders that the report searches for programs, together with the subset that
 * the registry names. Company subfolders and registry "exepath" folders are gathered first and
 * sorted ignoring case. Folders matching the other programs' masks are added after the sort, in
 * the order of places and then masks. addOnce keeps every list free of empty entries and of
 * case-insensitive duplicates, so a later source never repeats a folder that an earlier one
 * already added.
 */
#include "report/app_folders.h"

#include "tool/files.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c17_registry.h"

#include <algorithm>
#include <strings.h>

namespace harvo {

namespace {

constexpr const char *kCompanyKey = "SOFTWARE\\TAVRO";

// Folders of other medical programs, looked for in program files and at the
// root of the system.
constexpr const char *kOtherProgramMasks[] = {"TAVRO?*", "kartex*", "QdView*", "Ergo*"};

bool lessIgnoringCase(const std::string &a, const std::string &b)
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void addOnce(std::vector<std::string> &list, const std::string &folder)
{
    if (!folder.empty() && !holdsFolder(list, folder))
        list.push_back(folder);
}

void addCompanyFolders(std::vector<std::string> &list)
{
    const std::string company = std::string(C11_GetSpecialFolders(C11_FOLDER_PROGRAM_FILES)) + "TAVRO/";
    const auto entries = tavro::platform::folderEntries(company);
    // A company folder that is missing or cannot be listed adds nothing.
    if (!entries)
        return;
    for (const auto &entry : *entries)
        if (entry.folder)
            addOnce(list, company + entry.name + "/");
}

void addRegisteredFolders(FolderLists &lists)
{
    char key[261] = {};
    // Enumeration goes on while the call returns a value above index and stops at the first call
    // that does not.
    for (int32_t index = 0;
         C17_GetRegistryItemNameFromMask(TAVRO_HKEY_LOCAL_MACHINE, kCompanyKey, "*", 0, key, 260, index) > index;
         ++index) {
        char exePath[1100] = {};
        const std::string product = std::string(kCompanyKey) + "\\" + key;
        // Products with no exepath value, or an empty one, are skipped.
        if (!C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, product.c_str(), "exepath", exePath, sizeof exePath) ||
            !exePath[0])
            continue;
        // The folder goes into both lists; registered keeps registry order and is never sorted.
        const std::string folder = C00_GetPath(exePath, nullptr, -1);
        addOnce(lists.applications, folder);
        addOnce(lists.registered, folder);
    }
}

void addOtherPrograms(std::vector<std::string> &list)
{
    for (const int place : {C11_FOLDER_PROGRAM_FILES, C11_FOLDER_SYSTEM_ROOT}) {
        const std::string base = C11_GetSpecialFolders(place);
        for (const char *mask : kOtherProgramMasks) {
            const std::string pattern = base + mask;
            char found[261] = {};
            for (int32_t index = 0;
                 C00_GetFileFolderFromWildCardMask(pattern.c_str(), found, 260, index, C00_ENTRY_FOLDER, nullptr) > index;
                 ++index)
                addOnce(list, std::string(found) + "/");
        }
    }
}

}  // namespace

bool holdsFolder(const std::vector<std::string> &list, const std::string &folder)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string &entry) { return strcasecmp(entry.c_str(), folder.c_str()) == 0; });
}

FolderLists buildApplicationFolderList()
{
    FolderLists lists;
    addCompanyFolders(lists.applications);
    addRegisteredFolders(lists);
    std::sort(lists.applications.begin(), lists.applications.end(), lessIgnoringCase);
    addOtherPrograms(lists.applications);
    return lists;
}

}  // namespace harvo
