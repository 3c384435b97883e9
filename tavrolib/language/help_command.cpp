// Module C07: showing the help with the desktop's viewer.
#include "tavrolib/c07_language.h"

#include "core/text/ansi.h"
#include "core/frame/hooks.h"
#include "language/help_state.h"
#include "platform/files.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_system.h"

using namespace tavro::language;
using tavro::text::view;

namespace {

constexpr int32_t kF1 = 112;

// Opens the chosen help file; a file that is missing or of a kind the
// desktop cannot show is told in a message box.
bool showHelp(const std::string &file)
{
    if (file.empty())
        return false;
    if (!tavro::platform::fileExists(file)) {
        tavro::hooks::showErrorBox("??? - " + file);
        return false;
    }
    if (C00_TestExtension(file.c_str(), "chm") || C00_TestExtension(file.c_str(), "hlp")) {
        tavro::hooks::showErrorBox("Windows help cannot be shown on this system - " + file);
        return false;
    }
    return C00_RunDocument(file.c_str());
}

// The command pair of a shift state of the F1 key: 1, 4 and 8 choose pairs
// 1, 2 and 3; otherwise the given command, or pair 0 when it is 0.
int pairOfShiftState(int32_t shiftState, uint32_t command)
{
    switch (shiftState) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return command == 0 ? 0 : -1;
    }
}

}  // namespace

TavroBool C07_HelpCommand(int32_t context, uint32_t command, uintptr_t, const char *extension, const char *name,
                          const char *window)
{
    HelpState &help = helpState();
    if (help.chosen.empty() || !view(extension).empty() || !view(window).empty())
        C07_GetHelpFileName(extension, name, window);
    if (context < 0 && command == C07_HELP_QUIT) {
        forgetChosenHelp();
        return 1;
    }
    return showHelp(help.chosenFile);
}

void C07_SetHelpCommands(uint32_t command0, uintptr_t data0, uint32_t command1, uintptr_t data1, uint32_t command2,
                         uintptr_t data2, uint32_t command3, uintptr_t data3)
{
    HelpState &help = helpState();
    help.pairs[0] = {command0, data0};
    help.pairs[1] = {command1, data1};
    help.pairs[2] = {command2, data2};
    help.pairs[3] = {command3, data3};
}

int32_t C07_Klavesa(int32_t key, int32_t shiftState, uint32_t command, uintptr_t data, const char *extension,
                    const char *name)
{
    if (key != kF1)
        return key;
    if (int pair = pairOfShiftState(shiftState, command); pair >= 0) {
        command = helpState().pairs[pair].command;
        data = helpState().pairs[pair].data;
    }
    C07_HelpCommand(-1, command, data, extension, name, nullptr);
    return 0;
}
