// Loading optional libraries for modules C12, C14 and C21.
#pragma once

#include <string>

namespace tavro::extensions {

// Loads `path` only when it is a loadable shared library of this machine
// (C00_TestExecFileType 115); null otherwise or when it does not load.
void *loadLibraryFile(const std::string &path);

}  // namespace tavro::extensions
