// General commands on files, folders, drives and shortcuts.
#include "commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c11_shell.h"

#include <cstdio>
#include <cstring>

namespace tavro::setup::commands {

namespace {

// The 16 copy and move commands: the name says one file or many ("Multi"),
// copy or move ("Move") and no overwriting ("[nw"); "[arw]" changes nothing.
void copyOrMove(Script &s)
{
    // The command's own name picks the variant, because all 16 table entries share this handler.
    const char *name = s.commandName();
    // Example: "MultiFileMove[nw]" gives multi, move and no overwriting; "FileCopy[nw|arw]" also
    // matches "[nw", while "[arw]" alone sets none of the three.
    bool multi = std::strncmp(name, "Multi", 5) == 0;
    bool move = std::strstr(name, "Move") != nullptr;
    bool noOverwrite = std::strstr(name, "[nw") != nullptr;
    const char *source = s.argText(1);
    const char *target = s.argText(2);
    int32_t mode = s.argInt(3);
    int32_t result = multi ? C00_MultiFileVersionCopyOrMove(source, target, noOverwrite, move, 0, 1, 0, 0, mode)
                           : C00_FileVersionCopyOrMove(source, target, noOverwrite, move, 0, 1, 0, 0, mode);
    // Results from -3 to 0 are all reported as 0; any other value is passed to the script
    // unchanged.
    if (result >= -3 && result <= 0)
        result = 0;
    s.setIntArg(0, result);
}

void isFile(Script &s)
{
    s.setIntArg(0, C00_FindFileFolder(s.argText(1), 0));
}

void isFolder(Script &s)
{
    s.setIntArg(0, C00_FindFileFolder(s.argText(1), 1));
}

void testDll(Script &s)
{
    const char *found = C00_TestDllModulePresence(s.argText(1), s.argText(2));
    // The result is 1 only when a text comes back whose first character is not '0'.
    s.setIntArg(0, found && found[0] != '0' ? 1 : 0);
}

// "Filec"(res, encode, source, target, fillerEvery, key, restore)
void filec(Script &s)
{
    s.setIntArg(0, C00_Filec(s.argInt(1) != 0, s.argText(2), s.argText(3), s.argInt(4), s.argText(5), s.argInt(6)));
}

void setFileReadOnly(Script &s)
{
    s.setIntArg(0, C00_SetFileReadOnly(s.argText(1), s.argInt(2) != 0));
}

void setMultiFileReadOnly(Script &s)
{
    s.setIntArg(0, C00_SetMultiFileReadOnly(s.argText(1), s.argInt(2) != 0));
}

// "GetFileNameFromMask"(S, mask, index)
void getFileNameFromMask(Script &s)
{
    // 261 bytes give room for the 260 characters passed as the limit plus the terminator.
    char name[261];
    name[0] = 0;
    // Argument 0 is set only on a non-negative result; otherwise the variable keeps its old value.
    if (C00_GetFileNameFromMask(s.argText(1), name, 260, s.argInt(2)) >= 0)
        s.setStrArg(0, name);
}

void createFolders(Script &s)
{
    char folder[261];
    folder[0] = 0;
    C00_ZjistiCestuJmeno(s.argText(1), 20, folder, 260);
    // Folders are created only when `C00_ZjistiCestuJmeno` yields a non-empty text; otherwise the
    // result is 0.
    s.setIntArg(0, folder[0] ? C00_CreateFolders(folder, 0) : 0);
}

void folderIsEmpty(Script &s)
{
    s.setIntArg(0, C00_JePrazdno(s.argText(1)));
}

void compareFileWriteTime(Script &s)
{
    s.setIntArg(0, C00_CompareFileWriteTime(s.argText(1), s.argText(2)));
}

void compareFileVersions(Script &s)
{
    s.setIntArg(0, C00_CompareFileVersions(s.argText(1), s.argText(2), 1));
}

// "GetFileVersion"(S, file): "version (date/time)" or only "date/time".
void getFileVersion(Script &s)
{
    const char *file = s.argText(1);
    char text[781];
    text[0] = 0;
    // An empty or null version text selects the short form that holds the time stamp alone.
    const char *version = C00_FileVersionStr(file, 0, nullptr, nullptr, ".");
    bool withVersion = version && *version;
    if (withVersion) {
        addString(text, version, 780, false);
        addString(text, " (", 780, false);
    }
    char stamp[40];
    // Each value is zero-padded to a fixed width: values 123 and 45 give "00000123/000045".
    std::snprintf(stamp, sizeof stamp, "%08d/%06d", C00_GetFileParameters(file, 11, nullptr, nullptr),
                  C00_GetFileParameters(file, 12, nullptr, nullptr));
    addString(text, stamp, 780, false);
    if (withVersion)
        addString(text, ")", 780, false);
    s.setStrArg(0, text);
}

// "GetFileVersionInt"(res high, res low, file)
void getFileVersionInt(Script &s)
{
    uint32_t high = 0, low = 0;
    C00_FileVersionStr(s.argText(2), 0, &high, &low, ".");
    s.setIntArg(0, static_cast<int32_t>(high >> 16));
    s.setIntArg(1, static_cast<int32_t>(high & 0xFFFF));
}

void renameFile(Script &s)
{
    s.setIntArg(0, C00_RenameFile(s.argText(1), nullptr, s.argText(2)));
}

void deleteFiles(Script &s)
{
    s.setIntArg(0, C00_DeleteFiles(s.argText(1), 0x1001, nullptr));
}

// The optional mask of argument 2: null when absent or empty.
const char *maskArg(Script &s)
{
    // An empty mask is passed on as null, exactly like a missing one, so the delete calls treat
    // both the same way.
    const char *mask = s.hasArg(2) ? s.argText(2) : nullptr;
    return mask && *mask ? mask : nullptr;
}

void deleteFilesFolders(Script &s)
{
    const char *path = s.argText(1);
    s.setIntArg(0, C00_DeleteFileFold(path, maskArg(s)));
}

void deleteSubFilesFolders(Script &s)
{
    const char *folder = s.argText(1);
    s.setIntArg(0, C00_SmazejSlozky(folder, maskArg(s)));
}

void deleteTree(Script &s)
{
    const char *path = s.argText(1);
    s.setIntArg(0, C00_DeleteTree(path, maskArg(s), 1, nullptr));
}

// "LoadString"(res, file, S[, max])
void loadString(Script &s)
{
    Script::StrVar *v = s.strVarArg(2);
    int32_t read = 0;
    if (v) {
        // The whole buffer, including the terminator slot, is zeroed first, so a failed or short
        // read still leaves a terminated text.
        std::memset(v->buffer, 0, static_cast<size_t>(v->capacity) + 1);
        // Argument 3 can only lower the read limit below the variable's capacity, never raise it.
        int32_t max = limitArg(s, 3, v->capacity);
        if (max > 0)
            read = C00_LoadFile2(s.argText(1), v->buffer, max, 0, 0);
        // A negative result from the load is reported as 0 bytes, which also keeps the index below
        // in range.
        if (read < 0)
            read = 0;
        // `read` is at most `max`, which is at most the capacity, so the terminator stays inside
        // the capacity + 1 bytes.
        v->buffer[read] = 0;
    }
    s.setIntArg(0, read);
}

// "SaveString"(res, file, text[, append])
void saveString(Script &s)
{
    const char *file = s.argText(1);
    const char *text = s.argText(2);
    int32_t length = static_cast<int32_t>(std::strlen(text));
    bool append = s.argInt(3) != 0;
    // An empty text writes nothing and counts as success. Any other text succeeds only when every
    // byte was written.
    int32_t written = length > 0 ? C00_SaveFile(file, text, length, append ? C00_SAVE_APPEND : 0, 0, 0, 0) : 0;
    s.setIntArg(0, length == 0 || written == length ? 1 : 0);
}

void setDiskSpaceRequired(Script &s)
{
    // This command has no result variable: argument 0 is the amount, multiplied by 10 before it is
    // passed on.
    C00_SetFreeDiskSpLimit100k(3, s.argInt(0) * 10);
}

void testDiskSpace(Script &s)
{
    const char *shortfall = C00_FreeDiskSpaceUnderLimit(3, s.argText(1));
    // A null answer becomes an empty text, so the script always gets a string.
    s.setStrArg(0, shortfall ? shortfall : "");
}

// "GetDriveType"(res, path[, needLabel])
void getDriveType(Script &s)
{
    const char *path = s.argText(1);
    // Without argument 2 only the drive type is asked for, and a `C00_DRIVE_NO_ROOT` answer is
    // reported as 0.
    if (s.argInt(2) == 0) {
        int32_t type = C00_GetDriveType(path);
        s.setIntArg(0, type == C00_DRIVE_NO_ROOT ? 0 : type);
        return;
    }
    int32_t type = 0;
    const char *label = C00_GetVolumeInfo(path, nullptr, &type);
    // With argument 2 set, the type counts only when the volume has a non-empty label; otherwise 0
    // is reported.
    s.setIntArg(0, label && *label ? type : 0);
}

void getSpecialFold(Script &s)
{
    const char *folder = C11_GetSpecialFolders(s.argInt(1));
    s.setStrArg(0, folder ? folder : "");
}

// "CreateShortcut"(target, folder, name, workingFolder, description,
// arguments, iconFile): no result variable.
void createShortcut(Script &s)
{
    const char *target = s.argText(0);
    const char *folder = s.argText(1);
    const char *name = s.argText(2);
    // Arguments here start at 0 because the command has no result variable; an empty target,
    // folder or name does nothing.
    if (!*target || !*folder || !*name)
        return;
    // A missing folder is created first; if that fails, the shortcut call below still runs.
    if (!C00_FindFileFolder(folder, 1)) {
        char path[261];
        path[0] = 0;
        C00_ZjistiCestuJmeno(folder, 20, path, 260);
        if (path[0])
            C00_CreateFolders(path, 0);
    }
    C11_CreateShortcut2(target, folder, name, s.argText(3), s.argText(4), s.argText(5), s.argText(6),
                        s.argInt(4));
}

// Order does not matter here, because `Table` sorts all families together by name.
const Command kCommands[] = {
    {"FileCopy", copyOrMove, kFamilyFiles},
    {"FileCopy[nw]", copyOrMove, kFamilyFiles},
    {"FileCopy[arw]", copyOrMove, kFamilyFiles},
    {"FileCopy[nw|arw]", copyOrMove, kFamilyFiles},
    {"MultiFileCopy", copyOrMove, kFamilyFiles},
    {"MultiFileCopy[nw]", copyOrMove, kFamilyFiles},
    {"MultiFileCopy[arw]", copyOrMove, kFamilyFiles},
    {"MultiFileCopy[nw|arw]", copyOrMove, kFamilyFiles},
    {"FileMove", copyOrMove, kFamilyFiles},
    {"FileMove[nw]", copyOrMove, kFamilyFiles},
    {"FileMove[arw]", copyOrMove, kFamilyFiles},
    {"FileMove[nw|arw]", copyOrMove, kFamilyFiles},
    {"MultiFileMove", copyOrMove, kFamilyFiles},
    {"MultiFileMove[nw]", copyOrMove, kFamilyFiles},
    {"MultiFileMove[arw]", copyOrMove, kFamilyFiles},
    {"MultiFileMove[nw|arw]", copyOrMove, kFamilyFiles},
    {"IsFile", isFile, kFamilyFiles},
    {"IsFolder", isFolder, kFamilyFiles},
    {"TestDll", testDll, kFamilyFiles},
    {"Filec", filec, kFamilyFiles},
    {"SetFileReadOnly", setFileReadOnly, kFamilyFiles},
    {"SetMultiFileReadOnly", setMultiFileReadOnly, kFamilyFiles},
    {"GetFileNameFromMask", getFileNameFromMask, kFamilyFiles},
    {"CreateFolders", createFolders, kFamilyFiles},
    {"FolderIsEmpty", folderIsEmpty, kFamilyFiles},
    {"CompareFileWriteTime", compareFileWriteTime, kFamilyFiles},
    {"CompareFileVersions", compareFileVersions, kFamilyFiles},
    {"GetFileVersion", getFileVersion, kFamilyFiles},
    {"GetFileVersionInt", getFileVersionInt, kFamilyFiles},
    {"RenameFile", renameFile, kFamilyFiles},
    {"DeleteFiles", deleteFiles, kFamilyFiles},
    {"DeleteFilesFolders", deleteFilesFolders, kFamilyFiles},
    {"DeleteSubFilesFolders", deleteSubFilesFolders, kFamilyFiles},
    {"DeleteTree", deleteTree, kFamilyFiles},
    {"LoadString", loadString, kFamilyFiles},
    {"SaveString", saveString, kFamilyFiles},
    {"SetDiskSpaceRequired", setDiskSpaceRequired, kFamilySystem},
    {"TestDiskSpace", testDiskSpace, kFamilyFiles},
    {"GetDriveType", getDriveType, kFamilyFiles},
    {"GetSpecialFold", getSpecialFold, kFamilySystem},
    {"CreateShortcut", createShortcut, kFamilyFiles},
};

}  // namespace

// The span views the static array, so the pointers the merged table keeps stay valid.
std::span<const Command> fileCommands()
{
    return kCommands;
}

}  // namespace tavro::setup::commands
