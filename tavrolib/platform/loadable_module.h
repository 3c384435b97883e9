// Optional libraries and plug-ins: ELF shared objects loaded with dlopen and
// handled through their raw module handles, which the C interface passes on.
#pragma once

#include <string>
#include <vector>

namespace tavro::platform {

// Loads the shared object at `path` with every symbol bound at once (a
// library with an unresolved symbol does not load rather than fail when
// called) and its symbols kept to itself. A path without '/' is taken as a
// file of the current folder, never looked up in the loader's search path.
// Null when it does not load.
void *loadModule(const std::string &path);

// Releases a module of loadModule.
void releaseModule(void *module);

// The address of `name` when the module itself exports it (not one of the
// libraries it depends on), else null.
void *ownExport(void *module, const char *name);

// The names of the symbols that the module itself defines and exports, from
// its dynamic symbol table; empty when the table cannot be read.
std::vector<std::string> exportedNames(void *module);

}  // namespace tavro::platform
