// The three values in which the compiled-in copy of the library (linked into
// setup, harvo and grantor) differs from the shared library. The build
// selects them with the definition TAVRO_TOOL_BUILD.
#pragma once

#include <string_view>

namespace tavro::tool {

// Identification written at the start of every header record: empty in the
// compiled-in copy, else the text for the application mode (2: veterinary).
std::string_view headerIdentification(int applicationMode);

// The named mutex that marks the running database program.
std::string_view runningMutexName();

// Whether the record database may use `path`: the compiled-in copy refuses
// every non-empty path, so the tools never read or write records.
bool driveAllowed(std::string_view path);

// Whether this is the compiled-in copy.
bool isToolBuild();

}  // namespace tavro::tool
