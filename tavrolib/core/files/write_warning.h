// The path system's warning about writes to places a program should not
// write (program files, system folders, the machine part of the registry).
// Every writing function of the library reports its writes here with a short
// tag naming the operation ("C15w", "SetReg", "AppReg", ...).
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro::hooks {

// `root` is the registry root of a registry write, 0 for a file.
void forbiddenWriteWarning(std::string_view path, std::string_view tag, uintptr_t root);

}  // namespace tavro::hooks
