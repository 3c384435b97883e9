// The tree walk behind module C19 and the tree functions of module C00.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace tavro::scan {

enum Event : int32_t { kPoll = 5, kFile = 10, kFolder = 20, kParent = 30, kLeave = 40 };

// One report of a walk; `path` is null for the poll. The result of the poll
// stops the walk when it is not 0; other results are not read.
using Report = std::function<int32_t(int32_t event, const char *path, int32_t totalFiles, int32_t indexInFolder,
                                     int32_t folderCount, int32_t depth)>;

struct Walk {
    std::string folder;               // a path of this system
    std::vector<std::string> masks;   // file masks; a file that matches two is reported twice
    // The deepest folder whose content is walked (0: only the start folder's
    // files; its subfolders are reported but not entered).
    int32_t maxDepth = std::numeric_limits<int32_t>::max();
};

// The masks a caller gives: null stands for the single mask "*.*".
std::vector<std::string> masksOf(const char *const *masks, int32_t count);

// The process-wide stop flag of C19_Stop, cleared by C19_Reset and at the
// start of every walk. A walk holds the scan lock for its whole run (the
// same thread may nest walks; each counts for itself).
std::atomic<bool> &stopFlag();
std::recursive_mutex &scanLock();

// Clears the stop flag and walks; returns the number of files reported. A
// start folder that is no folder reports nothing.
int32_t walkTree(const Walk &walk, const Report &report);

}  // namespace tavro::scan
