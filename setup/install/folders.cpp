// The path system's folders by kind name: forming ("sGetFolderFile[KIND]"),
// creating ("sCreateFolderFile[KIND]") and removing ("sUninstall[KIND]",
// "sUninstall[AllFolders]"). Removal goes through the path system, which
// keeps the folders of other programs and shared folders still marked by
// another program.
#include "install/install_commands.h"
#include "install/install_scope.h"

#include "tool/text.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c04_paths.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace tavro::setup::install {

namespace {

constexpr const char *kKindNames[] = {
    "APPLICATION",          "SHARED",           "SERVICE_TOOLS",   "GLOBAL_LOGS",
    "USER_LOGS",            "GLOBAL_DEFINITIONS_TEMPLATE", "USER_DEFINITIONS", "GLOBAL_CONFIG_TEMPLATE",
    "USER_CONFIG",          "USER_HW_DEPENDENT_CONFIG",    "USER_TEMPORARY"};

constexpr int32_t kCreate = C04_PS_CREATE | C04_PS_CLEAR_READONLY;
constexpr int32_t kRemove = C04_PS_EMPTY_FOLDER | C04_PS_REMOVE_FOLDER | C04_PS_REMOVE_COMPANY;
constexpr int32_t kNotThere = 1000, kStillThere = 999;

// The kind named in brackets after `prefix` ("sUninstall[USER_CONFIG]" ->
// 9); 0 when `name` is not `prefix` with a known kind name.
int32_t kindOf(const char *name, const char *prefix)
{
    size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || name[length] != '[')
        return 0;
    const char *kind = name + length + 1;
    for (int32_t i = 0; i < 11; ++i) {
        size_t kindLength = std::strlen(kKindNames[i]);
        if (std::strncmp(kind, kKindNames[i], kindLength) == 0 && std::strcmp(kind + kindLength, "]") == 0)
            return i + 1;
    }
    return 0;
}

// An empty text argument is passed as null.
const char *orNull(const char *text) { return text && *text ? text : nullptr; }

void getFolderFile(InstallRunner &r, int32_t kind)
{
    Script &s = r.script();
    const char *a = orNull(s.argText(2)), *b = orNull(s.argText(3)), *c = orNull(s.argText(4));
    const char *path = C04_PS_GetFolderFile(kind, s.argInt(1) != 0, 0, a, b, c);
    char cut[261];
    folderPath("", path ? path : "", cut);
    s.setStrArg(0, cut);
}

void createFolder(InstallRunner &r, int32_t kind)
{
    Script &s = r.script();
    const char *path = C04_PS_ManageFolderFile(kind, 0, 0, nullptr, nullptr, nullptr, kCreate);
    if (!path) {
        // The system's reason, from trying once more: a folder under /proc,
        // a file in the way, no right to write in the parent.
        const char *formed = C04_PS_GetFolderFile(kind, 0, 0, nullptr, nullptr, nullptr);
        std::string reason = "no such folder here";
        if (formed && *formed) {
            std::error_code error;
            std::filesystem::create_directories(platform::toSystem(formed), error);
            reason = error ? error.message() : "it is not a folder that can be written to";
            // A user's run: an installation there is one for every user.
            if (error == std::errc::permission_denied && installer() == Installer::User)
                reason += "; installing there for every user of the computer needs root (run setup as root)";
        }
        r.reportFailure("The folder of kind %d cannot be created (%s): %s", kind, formed ? formed : "",
                        reason.c_str());
        s.setStrArg(1, platform::fromSystem(reason).c_str());
        s.setIntArg(0, 0);
        return;
    }
    s.setStrArg(1, path);
    s.setIntArg(0, 1);
}

// Removes the kind's folder: 1000 when it was not there, 1 when removed,
// 999 when it is still there (a file that cannot be deleted, or a folder
// the path system keeps), else 0.
int32_t removeFolder(InstallRunner &r, int32_t kind)
{
    const char *formed = C04_PS_GetFolderFile(kind, 0, 0, nullptr, nullptr, nullptr);
    if (!formed || !C00_FindFileFolder(formed, 1))
        return kNotThere;
    char folder[261];
    folderPath(formed, nullptr, folder);
    int32_t result = C04_PS_ManageFolderFile(kind, 0, 0, nullptr, nullptr, nullptr, kRemove) ? 1 : 0;
    if (C00_FindFileFolder(folder, 1)) {
        result = kStillThere;
        // A shared or service folder stays while other programs are installed.
        if (kind == 2 || kind == 3)
            return result;
        char left[261] = {};
        char mask[261];
        C00_GetFileFolderFromMask(folderPath(folder, "*", mask), left, 260, 0, 3, nullptr);
        r.reportFailure("The folder %s was not removed%s%s", folder, left[0] ? "; still there: " : "", left);
    }
    return result;
}

void uninstallAll(InstallRunner &r)
{
    int32_t result = kNotThere;
    for (int32_t kind = 1; kind <= 12; ++kind) {
        if (removeFolder(r, kind) != kStillThere)
            continue;
        result = kind == 2 || kind == 3 ? kNotThere : kind;
    }
    r.script().setIntArg(0, result);
}

}  // namespace

bool runFolderCommand(InstallRunner &r, const char *name)
{
    if (int32_t kind = kindOf(name, "sGetFolderFile")) {
        getFolderFile(r, kind);
    } else if (int32_t kind = kindOf(name, "sCreateFolderFile")) {
        createFolder(r, kind);
    } else if (int32_t kind = kindOf(name, "sUninstall")) {
        r.script().setIntArg(0, removeFolder(r, kind));
    } else if (std::strcmp(name, "sUninstall[AllFolders]") == 0) {
        uninstallAll(r);
    } else {
        return false;
    }
    return true;
}

}  // namespace tavro::setup::install
