/*
 * Runs a script without a window. ConsoleHost prints every message box and button panel to its
 * stream and answers every panel with 1. DefineConsoleVariables fills an opened script's tables,
 * RunConsole calls Script::run repeatedly and logs each command handed back, and DumpVariables
 * prints the tables. The variables must be defined after the script is opened, because defining
 * fails on a closed script.
 */
#include "console_runner.h"

#include "tavrolib/c00_frame.h"

#include <cstring>
#include <initializer_list>

namespace tavro::setup {

void ConsoleHost::messageBox(const char *text)
{
    std::fprintf(out_, "message: %s\n", text);
    std::fflush(out_);
}

int32_t ConsoleHost::buttonPanel(const ButtonPanelRequest &request)
{
    std::fprintf(out_, "panel: %s: %s\n", request.title, request.text);
    std::fflush(out_);
    return 1;
}

void DefineConsoleVariables(Script &script)
{
    char name[16];
    script.defineInt("Int_RET", nullptr, true, 0);
    for (int i = 0; i <= 10; ++i) {
        std::snprintf(name, sizeof name, "Int_%02d", i);
        script.defineInt(name, nullptr, true, 0);
    }
    script.defineStr("Str_RET", nullptr, 1005, nullptr);
    for (int i = 0; i <= 10; ++i) {
        std::snprintf(name, sizeof name, "Str_%02d", i);
        script.defineStr(name, nullptr, 1005, nullptr);
    }
    for (const char *text : {"Str_AppCompany", "Str_AppShortName", "Str_AppFullName", "Str_Parameters"})
        script.defineStr(text, nullptr, 1005, nullptr);
}

int64_t RunConsole(Script &script, const char *name, std::FILE *out)
{
    if (name && *name && !script.findFunction(name))
        return -1;
    constexpr int64_t kHandOversMax = 20000000;
    int64_t handOvers = 0;
    while (handOvers < kHandOversMax) {
        const char *command = script.run();
        // A null or empty result ends the loop; any other text is logged and otherwise skipped.
        if (!command || !*command)
            break;
        ++handOvers;
        std::fprintf(out, "host: %s(%s)\n", command, script.argRaw(-1, nullptr));
        // Checked after each hand-over, so a terminate request stops the loop before the next run.
        if (C00_ApplicationTerminateFlag(-1))
            break;
    }
    std::fflush(out);
    return handOvers;
}

void DumpVariables(const Script &script, std::FILE *out)
{
    for (int32_t i = 0; i < script.intVarCount(); ++i)
        std::fprintf(out, "%s=%d\n", script.intVarAt(i).name, *script.intVarAt(i).cell);
    for (int32_t i = 0; i < script.strVarCount(); ++i)
        std::fprintf(out, "%s=%s\n", script.strVarAt(i).name, script.strVarAt(i).buffer);
    std::fflush(out);
}

}  // namespace tavro::setup
