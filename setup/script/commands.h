// The general commands of the interpreter: one table per family, merged
// into one sorted look-up table.
#pragma once

#include "script.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavro::setup::commands {

using Handler = void (*)(Script &);

struct Command {
    const char *name;
    Handler run;
    uint32_t family;
};

// The command named `name` (case-sensitive), or null.
const Command *find(const char *name);

std::span<const Command> textCommands();
std::span<const Command> fileCommands();
std::span<const Command> settingsCommands();
std::span<const Command> programCommands();
std::span<const Command> windowCommands();

// ---- Helpers shared by the command files --------------------------------

// Appends `src` to `dst` the way C00_AddString does (a `max` of 0 or more
// first cuts `dst` there, `clear` empties it first), never writing more than
// `max` characters; `src` may lie inside `dst`. Returns the new length.
int32_t addString(char *dst, const char *src, int32_t max, bool clear);

// Copies at most `max` characters of `src` into `dst` (which holds max + 1);
// `src` may overlap `dst`. Returns the number copied.
int32_t copyMax(char *dst, const char *src, int32_t max);

// The capacity of a text variable, or the integer argument n when that is
// given, not negative and smaller.
int32_t limitArg(const Script &script, int32_t n, int32_t capacity);

// The root of a registry key text ("HKEY_LOCAL_MACHINE\...") and the key
// path after it; false when the text begins with no known root.
bool registryKey(const char *text, uintptr_t *root, const char **path);

// The start-up folder for the continuation shortcut: the common one when it
// exists, else the user's.
const char *startupFolder(bool common);

}  // namespace tavro::setup::commands
