// Appending text to a log file.
#pragma once

#include <string>
#include <string_view>

namespace tavro::platform {

// Appends `text` to the file `path` (created with mode 0644 less the umask
// when missing) in one write, so lines of programs appending at the same
// time do not interleave. False on any failure.
bool appendToFile(const std::string &path, std::string_view text);

}  // namespace tavro::platform
