// The program's own executable as the path system knows it.
#pragma once

#include <string>

namespace tavro::pathsys {

// The application folder with its trailing separator; empty before the
// executable path is recorded.
const std::string &applicationFolder();

// The executable's file name without folder and extension.
std::string executableName();

}  // namespace tavro::pathsys
