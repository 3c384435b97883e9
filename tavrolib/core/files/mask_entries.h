// The entries of a folder that a mask such as "/data/*.txt" names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro::files {

struct MaskEntry {
    std::string path;  // the mask's folder and the entry's name
    std::string name;
    bool folder;
};

// A mask split into its folder (a path of this system, "." for none) and
// its name part ("*.*" when the mask ends in a separator).
struct SplitMask {
    std::string folder;
    std::string name;
    bool hasFolder;
};
SplitMask splitMask(std::string_view mask);

// The entries of the mask's folder that match its name part, in name order.
// Nothing for a mask of 260 characters or more.
std::vector<MaskEntry> entriesMatching(std::string_view mask);

}  // namespace tavro::files
