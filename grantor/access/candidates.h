// The folders offered in the object list: the program folders and the
// database folders of the database program and of its second edition, as
// the registry store and the database program's INI file name them.
#pragma once

#include <string>
#include <vector>

namespace grantor {

// The registry products of the database program and of its second edition.
inline constexpr const char *kProducts[] = {"kartex", "kartexv"};

// The program folder of each product first, then the database folder of
// each: only folders that exist, each once, none empty. Paths as the
// store gives them (the file system's bytes), '\' turned into '/', without a
// trailing separator.
std::vector<std::string> candidateFolders();

}  // namespace grantor
