// Plain file operations the modules share.
#pragma once

#include <string>
#include <string_view>

namespace tavro::platform {

// Whether `path` names an existing regular file (symbolic links followed).
bool fileExists(const std::string &path);

// Removes the file `path`; true when it is gone afterwards.
bool removeFile(const std::string &path);

// Writes `content` as the whole new content of `path`: a temporary file
// beside it is written, flushed and renamed over it, so readers see the old
// or the new content, never a torn one. False on any failure.
bool writeFile(const std::string &path, std::string_view content);

}  // namespace tavro::platform
