// The running process as the system sees it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::platform {

// Absolute path of the running executable; empty when it cannot be read.
std::string executablePath();

// The installed data folder of `program`, with a trailing '/': the folder
// above the executable's own (the real file, links resolved) + "share/tavro/"
// + program + '/', as an installed suite lays it out (prefix/bin holds the
// programs, prefix/share/tavro/<program>/ their data). Empty when that folder
// does not exist, the program is no plain file name, or the executable's
// path cannot be read.
std::string installedDataFolder(std::string_view program);

// The raw process command line: the words of /proc/self/cmdline joined with
// blanks. A word that contains a blank (or is empty) is put in double quotes;
// a switch such as /path:C:\a b becomes /path:"C:\a b", as it is written on
// the command lines the suite's switches come from.
std::string processCommandLine();

// The process number and the calling thread's number (the kernel's thread id).
uint32_t processId();
uint32_t threadId();

}  // namespace tavro::platform
