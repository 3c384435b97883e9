// Installer plug-ins: shared objects with the library's plug-in entry points
// ("sPlugIn", "sPlugInSequencer"), each told the installation's values in a
// fixed order of numbered calls, and the one kept-open plug-in "_29.dll"
// ("s29PlugInOpen", "s29Str", "s29PlugInClose").
#include "install/install_commands.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c07_language.h"

#include <cstdio>

namespace tavro::setup::install {

namespace {

// The numbered calls that pass one text value each, in their order.
constexpr struct {
    int32_t number;
    Text value;
} kTextCalls[] = {
    {100, Text::AppCompany},         {101, Text::AppShortName},        {102, Text::AppFullName},
    {103, Text::UserName},           {104, Text::WorkplaceName},       {105, Text::ExePath},
    {106, Text::ExeBakPath},         {107, Text::DataPath},            {129, Text::KartexExePath},
    {108, Text::SharedPath},         {109, Text::ServicePath},         {114, Text::GlobalLogsPath},
    {115, Text::UserLogsPath},       {116, Text::GlobalDfxTemplatePath}, {117, Text::UserDfxPath},
    {118, Text::GlobalIniTemplatePath}, {119, Text::UserIniPath},      {120, Text::UserHwIniPath},
    {121, Text::UserTemporaryPath},  {110, Text::InstallFromPath},     {111, Text::FoldSharingFile},
    {112, Text::IniFile},            {122, Text::IniFileOld},          {123, Text::DfxFile},
    {124, Text::DfxFileOld},         {125, Text::QdbIniFile},          {126, Text::QdbIniFileOld},
    {127, Text::QdbDfxFile},         {128, Text::QdbDfxFileOld},       {113, Text::Parameters},
};

// Opens `file`; a file that is there but is no loadable plug-in is reported.
TavroPlugIn open(InstallRunner &r, const char *file)
{
    TavroPlugIn plugIn = C21_PlugInOpen(file);
    if (!plugIn && C00_FindFileFolder(file, 0))
        r.reportFailure("%s is no installer plug-in (no shared object of this machine with PIint and PIstr)", file);
    return plugIn;
}

// Runs one open plug-in through its calls and closes it; the result of call 1000.
int32_t runPlugIn(InstallRunner &r, TavroPlugIn plugIn, const char *file)
{
    C21_FnInt(plugIn, 0, 1, file, 0, 0, 0, 0);
    C21_FnInt(plugIn, 10, 1, r.text(Text::P0), r.integer(Int::P1), r.integer(Int::P1 + 1), r.integer(Int::P1 + 2),
              r.integer(Int::P1 + 3));
    C21_FnInt(plugIn, 11, 1, nullptr, C07_GetJazyk(nullptr), 0, 0, 0);
    C21_FnInt(plugIn, 12, 1, nullptr, r.integer(Int::ProductNr), 0, 0, 0);
    for (const auto &call : kTextCalls)
        C21_FnInt(plugIn, call.number, 1, r.text(call.value), 0, 0, 0, 0);
    int32_t result = C21_FnInt(plugIn, 1000, 0, nullptr, 0, 0, 0, 0);
    setText(r, Text::Ret, C21_FnIntStr(plugIn, 1001, 0, nullptr, 0, 0, 0, 0));
    C21_PlugInClose(plugIn);
    return result;
}

void plugIn(InstallRunner &r)
{
    Script &s = r.script();
    char joined[261], file[261];
    folderPath(s.argText(1), s.argText(2), joined);
    if (!sourcePath(r, joined, file)) {
        s.setIntArg(0, 0);
        return;
    }
    int32_t result = 0;
    if (TavroPlugIn opened = open(r, file))
        result = runPlugIn(r, opened, file);
    s.setIntArg(0, result);
}

void plugInSequencer(InstallRunner &r)
{
    Script &s = r.script();
    const char *prefix = *s.argText(2) ? s.argText(2) : "p";
    char folder[261], name[261], file[261];
    if (!sourceFolder(r, s.argText(1), folder)) {
        s.setIntArg(0, 0);
        return;
    }
    int32_t result = 0;
    for (int32_t number = 0; number <= 99; ++number) {
        std::snprintf(name, sizeof name, "%s%02d.dll", prefix, number);
        if (TavroPlugIn opened = open(r, folderPath(folder, name, file)))
            result = runPlugIn(r, opened, file);
    }
    s.setIntArg(0, result);
}

void open29(InstallRunner &r)
{
    Script &s = r.script();
    char part[261], folder[261], file[261];
    // The folder part of the argument, in the installation source when relative.
    C00_ZjistiCestuJmeno(s.argText(1), 10, part, 260);
    TavroPlugIn opened =
        sourceFolder(r, part, folder) ? open(r, folderPath(folder, "_29.dll", file)) : nullptr;
    r.keepPlugIn(opened);
    s.setIntArg(0, opened ? 1 : 0);
}

void str29(InstallRunner &r)
{
    Script &s = r.script();
    const char *text = C21_FnIntStr(r.keptPlugIn(), s.argInt(1), s.argInt(2) != 0, s.argText(3), s.argInt(4),
                                    s.argInt(5), s.argInt(6), s.argInt(7));
    s.setStrArg(0, text ? text : "");
}

void close29(InstallRunner &r) { r.keepPlugIn(nullptr); }

constexpr Command kCommands[] = {
    {"sPlugIn", plugIn},         {"sPlugInSequencer", plugInSequencer}, {"s29PlugInOpen", open29},
    {"s29Str", str29},           {"s29PlugInClose", close29},
};

}  // namespace

std::span<const Command> pluginCommands() { return kCommands; }

}  // namespace tavro::setup::install
