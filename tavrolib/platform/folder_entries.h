// The entries of a folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavro::platform {

struct FolderEntry {
    std::string name;
    // Only a real folder counts; a symbolic link, even to a folder, does not,
    // so a walk through a tree never leaves it or runs in a circle.
    bool folder = false;
};

// The entries of `path` without "." and "..", sorted by name (bytes);
// nothing when it is no folder or cannot be read.
std::optional<std::vector<FolderEntry>> folderEntries(const std::string &path);

}  // namespace tavro::platform
