// Running the system's own programs (xdg-open, udisksctl, eject,
// systemctl): always started directly with an argument vector, never
// through a shell, so a file name with blanks, quotes or ';' is just a name.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::tools {

enum class ToolRun {
    Missing,   // no such program on the PATH
    Failed,    // it could not be started, or ended with another code than 0
    Done,      // it ended with code 0
    Running,   // it still runs after the wait
};

// Starts `words` (the program and its arguments) and waits at most `wait`
// for it to end.
ToolRun runTool(const std::vector<std::string> &words, std::chrono::milliseconds wait);

// Whether the program `name` is on the PATH.
bool toolPresent(std::string_view name);

}  // namespace tavro::tools
