// The folders in which the report looks for programs: every folder of the
// suite's company folder in program files, every folder that the registry
// store names as a program's "exepath", then folders of the maker's and of
// other vendors' medical programs found by mask. Paths end with '/'; no two
// are equal ignoring letter case.
#pragma once

#include <string>
#include <vector>

namespace harvo {

struct FolderLists {
    std::vector<std::string> applications;
    std::vector<std::string> registered;
};

FolderLists buildApplicationFolderList();

// Whether `list` holds `folder`, letter case ignored.
bool holdsFolder(const std::vector<std::string> &list, const std::string &folder);

}  // namespace harvo
