// The file lists of module C19, which the tree functions of module C00 use
// as well.
#pragma once

#include "tavrolib/c19_filescan.h"

#include <string>
#include <vector>

struct TavroFileListData {
    struct Entry {
        bool folder;
        std::string path;
    };
    std::string start;  // the start folder with a trailing '/'
    std::vector<Entry> entries;
    int32_t files = 0;
    int32_t folders = 0;
};

namespace tavro::scan {

// The list of the tree below `folder` (a path of this system); without
// `allDepths` only the folder, its files and its direct subfolders. Null
// when memory runs out.
TavroFileList buildFileList(const std::string &folder, const std::vector<std::string> &masks, bool allDepths);

}  // namespace tavro::scan
