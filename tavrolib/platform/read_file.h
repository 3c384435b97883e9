// Whole-file reads through close-on-exec descriptors.
#pragma once

#include <string>

namespace tavro::platform {

// Everything `fd` yields from its current offset to its end; `ok` (when
// given) tells whether the read ended at the end rather than on an error.
std::string readAll(int fd, bool *ok = nullptr);

// The contents of the file at `path`; empty when it cannot be read.
std::string readWholeFile(const std::string &path);

}  // namespace tavro::platform
