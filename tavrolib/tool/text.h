// The tools' door into the library: texts between the library's code page,
// the system (UTF-8 names) and Qt.
//
// The suite's own programs that compile the library in (setup, harvo,
// grantor, the tools) use the library through its C interface and through
// the headers of this folder, never through other internal headers. Each
// header here names what tools may use of the library's internals.
#pragma once

#include "panels/library_text.h"  // fromLibrary, toLibrary, fromLibraryName, toLibraryName
#include "platform/system_text.h"  // toSystem, fromSystem, onSystem, environmentValue
