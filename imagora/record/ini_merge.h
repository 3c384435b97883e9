// Default files shipped in the program folder and merged into the user's
// copies at every start: the program's values win, the user's other keys
// stay.
#pragma once

#include <QString>

namespace imagora {

// Merges the INI file `source` into `target`: a missing target becomes a
// copy; otherwise every key of the source replaces the target's line of
// that key in the same section or is inserted after the section's header,
// and sections the target lacks are appended. Nothing happens without a
// source. False when the target could not be written.
bool mergeDefaults(const QString &source, const QString &target);

// Copies `source` to `target` when the target is missing.
bool copyWhenMissing(const QString &source, const QString &target);

}  // namespace imagora
