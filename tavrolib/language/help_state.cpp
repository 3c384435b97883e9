/*
 * Every caller shares one HelpState, held in a static; resetting replaces all of it, forgetting
 * clears only the chosen help.
 */
#include "language/help_state.h"
#include "platform/lasting.h"

namespace tavro::language {

HelpState &helpState()
{
    static platform::Lasting<HelpState> state;
    return *state;
}

void resetHelpState()
{
    helpState() = HelpState{};
}

void forgetChosenHelp()
{
    helpState().chosen.clear();
    helpState().chosenFile.clear();
}

}  // namespace tavro::language
