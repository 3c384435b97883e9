// General commands on INI files, the registry store, the registration of
// programs and the installer's temporary script files.
#include "commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c17_registry.h"

#include <cstdio>
#include <cstring>

namespace tavro::setup::commands {

namespace {

// Longest value these commands move; buffers are kValueMax + 1 bytes so a full-length value keeps
// its terminating zero.
constexpr int32_t kValueMax = 780;

// Reads or writes one INI value: the file is argument 1, the section 2, the
// key 3. A read leaves `value` (the default) when the file or key is missing.
void iniValue(Script &s, void *value, int32_t kind, bool write)
{
    // When the open fails nothing is read or written, so `value` keeps what the caller put in it.
    TavroIni ini = nullptr;
    if (!C15_IniOpen(&ini, s.argText(1)))
        return;
    // One call serves both directions; the handle is closed right after, so no INI file stays open
    // between commands.
    C15_IniReadWrite(&ini, s.argText(2), s.argText(3), value, kind, write, nullptr);
    C15_IniClose(&ini);
}

// "IniReadStr"(S, file, section, key, default) and "IniWriteStr"(S, file,
// section, key, value): S receives the value read or written.
void iniText(Script &s, bool write)
{
    // Argument 4 is the default on a read and the new value on a write; either way it seeds the
    // buffer, cut to kValueMax characters.
    char value[kValueMax + 1];
    copyMax(value, s.argText(4), kValueMax);
    // The text kind is passed offset by kValueMax, the number of characters `value` holds besides
    // its terminator.
    iniValue(s, value, TAVRO_INI_TEXT + kValueMax, write);
    // S is written even when the open failed, and then holds argument 4 unchanged.
    s.setStrArg(0, value);
}

// "IniReadInt"(res, file, section, key, default) and "IniWriteInt"(res, file,
// section, key, value).
void iniNumber(Script &s, bool write)
{
    // Same pattern with one integer: argument 4 seeds `value`, and res receives it whether or not
    // the file opened.
    int32_t value = s.argInt(4);
    iniValue(s, &value, TAVRO_INI_INT, write);
    s.setIntArg(0, value);
}

void iniReadStr(Script &s) { iniText(s, false); }
void iniWriteStr(Script &s) { iniText(s, true); }
void iniReadInt(Script &s) { iniNumber(s, false); }
void iniWriteInt(Script &s) { iniNumber(s, true); }

// "IniMerge"(res, source, target[, flag])
void iniMerge(Script &s)
{
    const char *source = s.argText(1);
    const char *target = s.argText(2);
    int32_t result;
    // An existing target is merged with the source; a nonzero argument 3 sets the merge flag, and
    // a missing one reads as 0.
    if (C00_FindFileFolder(target, 0)) {
        result = C15_IniFilesMerge(source, target, s.argInt(3) != 0);
    } else {
        // With no target the source is copied instead; the return values 1 and 2 both give res 1,
        // anything else gives 0.
        int32_t copied = C00_FileCopyOrMove(source, target, 0, 0, 1, 0, 0, 0);
        result = copied == 1 || copied == 2 ? 1 : 0;
    }
    s.setIntArg(0, result);
}

void setRegistryItemStr(Script &s)
{
    uintptr_t root = 0;
    const char *path = nullptr;
    int32_t result = 0;
    // When registryKey cannot split argument 1 into a root and a path, nothing is written and res
    // stays 0.
    if (registryKey(s.argText(1), &root, &path))
        result = C17_SetRegistryItemStr(root, path, s.argText(2), s.argText(3));
    s.setIntArg(0, result);
}

void getRegistryItemStr(Script &s)
{
    uintptr_t root = 0;
    const char *path = nullptr;
    char value[kValueMax + 1];
    // The buffer starts empty; on any failure S receives argument 3 as the default instead.
    value[0] = 0;
    if (registryKey(s.argText(1), &root, &path) &&
        C17_GetRegistryItemStr(root, path, s.argText(2), value, kValueMax + 1))
        s.setStrArg(0, value);
    else
        s.setStrArg(0, s.argText(3));
}

void setRegistryItemDWord(Script &s)
{
    uintptr_t root = 0;
    const char *path = nullptr;
    int32_t result = 0;
    if (registryKey(s.argText(1), &root, &path))
        result = C17_SetRegistryItemDWord(root, path, s.argText(2), static_cast<uint32_t>(s.argInt(3)));
    s.setIntArg(0, result);
}

void getRegistryItemDWord(Script &s)
{
    uintptr_t root = 0;
    const char *path = nullptr;
    int32_t result = 0;
    // The DWORD comes back signed, so values above 0x7FFFFFFF appear negative in res.
    if (registryKey(s.argText(1), &root, &path))
        result = static_cast<int32_t>(C17_GetRegistryItemDWord(root, path, s.argText(2), nullptr));
    s.setIntArg(0, result);
}

// "GetRegistryItemNameFromMask"(res, S, key, mask, flag, index)
void getRegistryItemNameFromMask(Script &s)
{
    uintptr_t root = 0;
    const char *path = nullptr;
    char name[kValueMax + 1];
    name[0] = 0;
    int32_t result = 0;
    if (registryKey(s.argText(2), &root, &path)) {
        // A negative index passes no name buffer; getListOfUsbDevices takes the result of such a
        // call as the number of names.
        int32_t index = s.argInt(5);
        result = C17_GetRegistryItemNameFromMask(root, path, s.argText(3), s.argInt(4) != 0,
                                                 index >= 0 ? name : nullptr, kValueMax, index);
        if (index < 0)
            name[0] = 0;
    }
    // S and res are always written: a bad key gives an empty S and res 0.
    s.setStrArg(1, name);
    s.setIntArg(0, result);
}

// "GetListOfUsbDevices"(res, S, vid, pid, suffix, actualControlSet)
void getListOfUsbDevices(Script &s)
{
    char key[kValueMax + 1];
    key[0] = 0;
    // Each part is appended within kValueMax in total. With argument 5 zero, vid "1234", pid
    // "ABCD" and no suffix, the key is SYSTEM\CurrentControlSet\Enum\USB\VID_1234&PID_ABCD.
    addString(key, s.argInt(5) != 0 ? C17_GetRegistryControlSetPath(1) : "SYSTEM\\CurrentControlSet\\", kValueMax,
              false);
    addString(key, "Enum\\USB\\VID_", kValueMax, false);
    addString(key, s.argText(2), kValueMax, false);
    addString(key, "&PID_", kValueMax, false);
    addString(key, s.argText(3), kValueMax, false);
    addString(key, s.argText(4), kValueMax, false);
    // Index -1 with no buffer gives the count; the loop then fetches each name by its index.
    int32_t count = C17_GetRegistryItemNameFromMask(TAVRO_HKEY_LOCAL_MACHINE, key, "*", 0, nullptr, 0, -1);
    char *list = s.work();
    list[0] = 0;
    char name[kValueMax + 1];
    for (int32_t i = 0; i < count; ++i) {
        name[0] = 0;
        C17_GetRegistryItemNameFromMask(TAVRO_HKEY_LOCAL_MACHINE, key, "*", 0, name, kValueMax, i);
        // Names are joined by commas in the shared work buffer within Script::kWorkMax: names A
        // and B give "A,B" and res 2. res stays the count even when the list is cut.
        if (i > 0)
            addString(list, ",", Script::kWorkMax, false);
        addString(list, name, Script::kWorkMax, false);
    }
    s.setStrArg(1, list);
    s.setIntArg(0, count);
}

// "RegisterApplication" / "UnregisterApplication"(res, a1, a2, a3[, a4 ...
// a12[, a13, a14]])
void registration(Script &s, bool remove)
{
    s.setIntArg(0, 0);
    int32_t count = s.argCount();
    if (count < 4)
        return;
    const char *a1 = s.argText(1), *a2 = s.argText(2), *a3 = s.argText(3);
    if (!*a1 || !*a2 || !*a3)
        return;
    const char *texts[13] = {};  // a1 .. a12 at their numbers
    // Arguments up to the last one are taken, at most up to a12; with more than 16 arguments only
    // a1 .. a3 are kept, and removal stops at a4. Example: 15 arguments while registering give a4
    // .. a12 and both flags.
    int32_t last = count > 16 ? 3 : count - 1;
    if (remove && last > 4)
        last = 4;
    for (int32_t n = 4; n <= last && n <= 12; ++n)
        texts[n] = s.argText(n);
    if (texts[4] && !*texts[4])
        texts[4] = nullptr;
    // Both flags stay 1 unless argument 13 or 14 is present and exactly 0.
    int32_t noModify = 1, noRepair = 1;
    if (!remove && last >= 13)
        noModify = s.argInt(13) == 0 ? 0 : 1;
    if (!remove && last >= 14)
        noRepair = s.argInt(14) == 0 ? 0 : 1;
    // The application info is set first; when that fails no registration is attempted and res
    // stays 0.
    if (!C17_SetApplicationInfo(a1, a2, a3, texts[4]))
        return;
    s.setIntArg(0, C17_RegisterApplication2(remove ? TAVRO_REGISTER_REMOVE : 1, a1, a2, a3, texts[4], texts[5],
                                            texts[6], texts[7], texts[8], texts[9], texts[10], texts[11],
                                            texts[12], noModify, noRepair));
}

void registerApplication(Script &s)
{
    registration(s, false);
}

void unregisterApplication(Script &s)
{
    registration(s, true);
}

void setRegisterEntries(Script &s)
{
    int32_t count = s.argCount();
    // Only res plus a1 .. a3, optionally followed by a version, is accepted; any other count sets
    // res 0.
    if (count != 4 && count != 5) {
        s.setIntArg(0, 0);
        return;
    }
    const char *version = count == 5 ? s.argText(4) : nullptr;
    if (version && !*version)
        version = nullptr;
    s.setIntArg(0, C17_SetApplicationInfo(s.argText(1), s.argText(2), s.argText(3), version));
}

// "RegisterWriteStr"(S, place, name, value, echo)
void registerWriteStr(Script &s)
{
    char value[kValueMax + 1];
    // The value is cut to kValueMax characters; argument 1 is read as an integer to pick the
    // place.
    copyMax(value, s.argText(3), kValueMax);
    C17_GetSetDelRegister(TAVRO_REG_WRITE, s.argInt(1), s.argText(2), value, kValueMax + 1, nullptr, nullptr, 0,
                          nullptr, 0);
    // The write's result is ignored; S always receives argument 4, cut the same way.
    char echo[kValueMax + 1];
    copyMax(echo, s.argText(4), kValueMax);
    s.setStrArg(0, echo);
}

// "RegisterReadStr"(S, place, name, default)
void registerReadStr(Script &s)
{
    char value[kValueMax + 1];
    value[0] = 0;
    int32_t number = 0;
    // One read fills both the text and the number; on success S takes the text, otherwise argument
    // 3.
    if (C17_GetSetDelRegister(TAVRO_REG_READ, s.argInt(1), s.argText(2), value, kValueMax + 1, &number, nullptr, 0,
                              nullptr, 0))
        s.setStrArg(0, value);
    else
        s.setStrArg(0, s.argText(3));
}

// "RegisterReadInt"(res, place, name, default)
void registerReadInt(Script &s)
{
    char value[kValueMax + 1];
    value[0] = 0;
    int32_t number = 0;
    if (C17_GetSetDelRegister(TAVRO_REG_READ, s.argInt(1), s.argText(2), value, kValueMax + 1, &number, nullptr, 0,
                              nullptr, 0))
        s.setIntArg(0, number);
    else
        s.setIntArg(0, s.argInt(3));
}

// Sets the folder name and the extension of the installer's script files:
// company (default Str_AppCompany) and extension (default "ih$").
void scriptFilePlace(Script &s)
{
    const char *company = s.argText(1);
    // An empty argument 1 falls back to the variable Str_AppCompany, or to an empty text when that
    // variable is not defined.
    if (!*company) {
        const char *own = s.getStr("Str_AppCompany");
        company = own ? own : "";
    }
    // Slot 1 takes the company and slot 2 the extension, both before any file name is asked for.
    C17_InstallScriptString(1, company);
    const char *extension = s.argText(2);
    C17_InstallScriptString(2, *extension ? extension : "ih$");
}

// "InstallScriptFilename"(S, company, extension)
void installScriptFilename(Script &s)
{
    // Must run first, because the name returned next is built from the company and extension just
    // stored; a null name gives an empty S.
    scriptFilePlace(s);
    const char *file = C17_InstallScriptFilename("T", s.argInt(2) != 0);
    s.setStrArg(0, file ? file : "");
}

// "InstallScriptSave"(res, company, extension, content)
void installScriptSave(Script &s)
{
    scriptFilePlace(s);
    char file[261];
    copyMax(file, C17_InstallScriptFilename("T", 1), 260);
    const char *content = s.argText(3);
    // At most 2096 bytes count: content of 3,000 characters saves its first 2096, and res is 2096
    // when all of them were written.
    int32_t length = static_cast<int32_t>(strnlen(content, 2096));
    int32_t written = 0;
    // Empty content or an empty file name saves nothing; res is the byte count only when every
    // counted byte was written, else 0.
    if (length > 0 && file[0])
        written = C00_SaveFile(file, content, length, 0, 0, 0, 0);
    s.setIntArg(0, written == length ? written : 0);
}

const Command kCommands[] = {
    {"IniReadStr", iniReadStr, kFamilySettings},
    {"IniReadInt", iniReadInt, kFamilySettings},
    {"IniWriteStr", iniWriteStr, kFamilySettings},
    {"IniWriteInt", iniWriteInt, kFamilySettings},
    {"IniMerge", iniMerge, kFamilySettings},
    {"SetRegistryItemStr", setRegistryItemStr, kFamilySettings},
    {"GetRegistryItemStr", getRegistryItemStr, kFamilySettings},
    {"SetRegistryItemDWord", setRegistryItemDWord, kFamilySettings},
    {"GetRegistryItemDWord", getRegistryItemDWord, kFamilySettings},
    {"GetRegistryItemNameFromMask", getRegistryItemNameFromMask, kFamilySettings},
    {"GetListOfUsbDevices", getListOfUsbDevices, kFamilySettings},
    {"RegisterApplication", registerApplication, kFamilySettings},
    {"UnregisterApplication", unregisterApplication, kFamilySettings},
    {"SetRegisterEntries", setRegisterEntries, kFamilySettings},
    {"RegisterWriteStr", registerWriteStr, kFamilySettings},
    {"RegisterReadStr", registerReadStr, kFamilySettings},
    {"RegisterReadInt", registerReadInt, kFamilySettings},
    {"InstallScriptFilename", installScriptFilename, kFamilySettings},
    {"InstallScriptSave", installScriptSave, kFamilySettings},
};

}  // namespace

std::span<const Command> settingsCommands()
{
    return kCommands;
}

}  // namespace tavro::setup::commands
