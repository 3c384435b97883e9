// What module C07 keeps of the help: the chosen help file, the forced help
// name and the command pairs of the F1 key.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::language {

inline constexpr std::size_t kMaxHelpText = 410;
inline constexpr std::size_t kMaxForcedHelpName = 50;

struct HelpCommandPair {
    uint32_t command = 0;
    uintptr_t data = 0;
};

struct HelpState {
    std::string chosen;      // C07_GetHelpFileName's result; empty: none chosen
    std::string chosenFile;  // its file, without the window
    std::string forcedName;
    HelpCommandPair pairs[4];
};

HelpState &helpState();

// Nothing chosen, no forced name, no command pairs.
void resetHelpState();

// Forgets the chosen help file.
void forgetChosenHelp();

}  // namespace tavro::language
