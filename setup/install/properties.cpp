// The product's identity and the path system's folders
// ("sSetApplicationProperties"), the next phase, the database program's
// folder and the script's own lines in the error channel.
#include "install/install_commands.h"
#include "install/install_scope.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/c17_registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavro::setup::install {

namespace {

void setNextPhase(InstallRunner &r) { setText(r, Text::NextPhase, r.script().argText(0)); }

// The data folder of the properties: "?..." the registered one of an
// earlier installation (also setting Str_DataPath), else the text itself.
const char *dataFolder(InstallRunner &r, const char *given, char *buffer)
{
    if (given[0] != '?')
        return given[0] ? given : nullptr;
    char installed[32] = {};
    int32_t number = 0;
    if (!C17_GetSetDelRegister(TAVRO_REG_READ, 0x200001, "x", installed, sizeof installed, &number, nullptr, 0,
                               nullptr, 0) ||
        number < 2)
        return nullptr;
    char dbPath[300] = {};
    if (C17_GetSetDelRegister(TAVRO_REG_READ, 0x208003, "x", dbPath, sizeof dbPath, nullptr, nullptr, 0, nullptr, 0))
        setText(r, Text::DataPath, dbPath);
    buffer[0] = 0;
    C17_GetSetDelRegister(TAVRO_REG_READ, 0x208002, "x", buffer, 300, nullptr, nullptr, 0, nullptr, 0);
    return buffer[0] ? buffer : nullptr;
}

// Str_ExePath and the folders of kinds 2 to 11 from the path system.
void fillPaths(InstallRunner &r)
{
    setText(r, Text::VistaVirtStore, C11_GetSpecialFolders(201));
    setText(r, Text::ExePath, C04_PS_GetFolderFile(1, 0, 0, nullptr, nullptr, nullptr));
    char backup[261];
    setText(r, Text::ExeBakPath, r.text(Text::ExePath)[0] ? folderPath(r.text(Text::ExePath), r.backupName(), backup)
                                                            : "");
    for (int32_t kind = 2; kind <= 11; ++kind)
        setText(r, Text::SharedPath + (kind - 2), C04_PS_GetFolderFile(kind, 0, 0, nullptr, nullptr, nullptr));
}

void setApplicationProperties(InstallRunner &r)
{
    Script &s = r.script();
    int32_t flags = s.argInt(0);
    setText(r, Text::AppCompany, s.argText(1));
    setText(r, Text::AppFullName, s.argText(2));
    setText(r, Text::AppShortName, s.argText(3));
    const char *company = r.text(Text::AppCompany);
    const char *shortName = r.text(Text::AppShortName);
    C17_SetApplicationInfo(company, r.text(Text::AppFullName), shortName, nullptr);
    char registered[300];
    const char *folder = dataFolder(r, s.argText(4), registered);
    C04_PS_InitPathSystem(company, shortName, flags, folder);
    fillPaths(r);
    // A user who cannot write the product's default destination installs it
    // for themselves, where the product allows that.
    if (folder || installer() != Installer::User || !perUserAllowed(flags))
        return;
    const std::string destination = r.text(Text::ExePath);
    if (destination.empty() || mayWrite(destination, Installer::User))
        return;
    const std::string own = perUserDestination(company, shortName, flags);
    if (own.empty())
        return;
    C04_PS_InitPathSystem(company, shortName, flags, own.c_str());
    fillPaths(r);
    const std::string note = "This user cannot write " + destination + ": installing for this user into " +
                             r.text(Text::ExePath);
    // Scripts set the properties in several phases: said once.
    static std::string said;
    if (note == said)
        return;
    said = note;
    C16_ErrWatch(0, note.c_str(), C16_LEVEL_INFO, 0, 1, 1);
    std::fprintf(stderr, "setup: %s\n", note.c_str());
}

void getKartexFolder(InstallRunner &r)
{
    setText(r, Text::KartexExePath, C04_PS_GetKartexFolder(r.script().argInt(1), nullptr));
    r.script().setStrArg(0, r.text(Text::KartexExePath));
}

// The text is the argument as written: sErrWatch_INFO(5,Str_00) logs "Str_00".
template <int32_t Level>
void errWatch(InstallRunner &r)
{
    C16_ErrWatch(r.script().argInt(0), r.script().argRaw(1, nullptr), Level, 0, 1, 1);
}

constexpr Command kCommands[] = {
    {"sSetNextPhaseFunction", setNextPhase},
    {"sSetApplicationProperties", setApplicationProperties},
    {"sGetKartexFolder", getKartexFolder},
    {"sErrWatch_ACTIVITY", errWatch<C16_LEVEL_ACTIVITY>},
    {"sErrWatch_INFO", errWatch<C16_LEVEL_INFO>},
    {"sErrWatch_WARNING", errWatch<C16_LEVEL_WARNING>},
    {"sErrWatch_SERIOUS", errWatch<C16_LEVEL_SERIOUS>},
    {"sErrWatch_ALARM", errWatch<C16_LEVEL_ALARM>},
    {"sErrWatch_FATAL", errWatch<C16_LEVEL_FATAL>},
};

}  // namespace

std::span<const Command> propertyCommands() { return kCommands; }

}  // namespace tavro::setup::install
