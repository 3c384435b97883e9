// The running process as the system sees it.
#pragma once

#include <string>

namespace tavro::platform {

// Absolute path of the running executable; empty when it cannot be read.
std::string executablePath();

// The raw process command line: the words of /proc/self/cmdline joined with
// blanks, a word that contains a blank (or is empty) put in double quotes.
std::string processCommandLine();

}  // namespace tavro::platform
