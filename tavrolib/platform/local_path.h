// File paths as the suite's data and scripts write them, as paths of this
// system.
#pragma once

#include "platform/unique_fd.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::platform {

// `path` with every '\' turned into '/'. When no file of that name exists but
// the folder holds one whose name differs only in letter case (ASCII), that
// file's path.
std::string localFilePath(std::string_view path);

// Many lookups of missing names in the same folders (an installation creating
// its files): while a batch lives on this thread, a folder that a lookup had
// to search is listed once and then watched, and every name created, removed
// or renamed there by anyone (this process or another) updates the list, so
// the next lookup searches the list instead of the folder. A folder that
// cannot be watched is searched on disk each time, as without a batch.
// Batches nest; the outermost one keeps the lists.
class CaseLookupBatch {
public:
    CaseLookupBatch();
    ~CaseLookupBatch();
    CaseLookupBatch(const CaseLookupBatch &) = delete;
    CaseLookupBatch &operator=(const CaseLookupBatch &) = delete;

    // The name in `folder` (a path ending in '/', or "." for the current
    // one) that equals `name` but for letter case; empty when there is none.
    // Uses the batch that lives, else searches the folder.
    static std::string nameInFolder(const std::string &folder, const std::string &name);

private:
    struct Folder {
        bool listed = false;
        // The names on disk by their lower-case form.
        std::unordered_map<std::string, std::vector<std::string>> names;

        void add(const std::string &name);
        void remove(const std::string &name);
        std::string find(const std::string &name) const;
    };

    // The folder's list, watched and up to date; null when it cannot be.
    Folder *watched(const std::string &folder);
    // The watch of `folder`, set up when it has none; -1 when it cannot be.
    int watchFor(const std::string &folder);
    // Applies the changes the watch reported since the last look; false
    // when some were lost (the lists must be taken again).
    bool applyChanges();
    void forget(int watch);

    CaseLookupBatch *outer_;
    UniqueFd watch_;
    std::map<std::string, int> watchOfFolder_;
    std::map<int, Folder> folders_;
};

}  // namespace tavro::platform
