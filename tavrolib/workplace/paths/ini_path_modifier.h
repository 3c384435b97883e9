// The INI path modifier: '_' + a name appended to the company of the
// per-user folders, so that a tester's programs keep their own settings.
// Given once by "/@inimod:<name>", it is kept in a file in the temporary
// folder and applies to every program started until a program stops.
#pragma once

#include <string>

namespace tavro::pathsys {

// The modifier, at most 32 characters; empty when none is set.
const std::string &iniPathModifier();

}  // namespace tavro::pathsys
