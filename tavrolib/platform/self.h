// The running process as the system sees it.
#pragma once

#include <cstdint>
#include <string>

namespace tavro::platform {

// Absolute path of the running executable; empty when it cannot be read.
std::string executablePath();

// The raw process command line: the words of /proc/self/cmdline joined with
// blanks. A word that contains a blank (or is empty) is put in double quotes;
// a switch such as /path:C:\a b becomes /path:"C:\a b", as it is written on
// the command lines the suite's switches come from.
std::string processCommandLine();

// The process number and the calling thread's number (the kernel's thread id).
uint32_t processId();
uint32_t threadId();

}  // namespace tavro::platform
