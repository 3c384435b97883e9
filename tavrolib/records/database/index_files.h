// Index files as a whole, for the writers that hold their folder's lock
// across more than one file: the lock's path, inserting under it, and
// reading and writing all entries of a file at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavro::database {

// The lock file that every writer of `file` holds.
std::string indexLockPath(const std::string &file);

// insertSortedIfMissing for a caller that holds the lock of `file`.
int insertSortedUnderLock(const std::string &file, const void *entry, int32_t length, int32_t start, bool wide);

// The entries of an index file, unscrambled, and its ch-sorting flag.
struct IndexEntries {
    bool ch = false;
    std::vector<std::string> entries;
};

// The entries of `file` (none when it is missing or shorter than a header);
// nothing when it is not an index of `length` characters.
std::optional<IndexEntries> readIndexEntries(const std::string &file, int32_t length, bool wide);

// Replaces the entries of `file` with `entries` (in that order), keeping
// its header. The caller holds the lock of `file`.
bool writeIndexEntries(const std::string &file, int32_t length, bool wide, const std::vector<std::string> &entries);

}  // namespace tavro::database
