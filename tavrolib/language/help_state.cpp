#include "language/help_state.h"

namespace tavro::language {

HelpState &helpState()
{
    static HelpState state;
    return state;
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
