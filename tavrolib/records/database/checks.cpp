// Tests of a database folder: a fast integrity check, whether it can be
// written, and which index file changed since the last look (its time,
// file and size, since an index is rewritten into a new file).
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "records/database/state.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c06_records.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tavro::database {

namespace {

int32_t letterFolderCount(const std::string &root)
{
    int32_t count = 0;
    if (auto entries = platform::folderEntries(root))
        for (const auto &entry : *entries)
            count += entry.folder && isLetterFolderName(entry.name, applicationMode() == 2);
    return count;
}

// The index kinds in the order of the change test's slots.
constexpr char kKinds[10] = {'p', 'i', 'v', '1', '2', '3', '4', '5', '6', '7'};

}  // namespace

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API int32_t C06_DbIntegrityFastCheck(int32_t db, int32_t *count)
{
    const std::string root = dbRoot(db);
    if (root.empty())
        return -1;
    if (!platform::fileStatus(root).isFolder())
        return -2;
    const int32_t letters = letterFolderCount(root);
    if (letters == 0)
        return -3;
    const bool mode2 = applicationMode() == 2;
    const int32_t length = mode2 ? 110 : 70;
    int32_t patients = -1;
    for (char kind : {'p', 'i', 'v'}) {
        if (kind == 'v' && !mode2)
            continue;
        const std::string file = indexFile(db, kind);
        if (!platform::fileExists(file))
            return -4;
        const int32_t entries = C06_GetPocetPolozek(file.c_str(), length, 1);
        if (entries < 0 || (patients >= 0 && entries != patients))
            return -5;
        patients = entries;
    }
    if (count)
        *count = patients;
    if (!platform::fileExists(root + "_s16.tab"))
        return -7;
    if (patients < letters)
        return -6;
    return patients;
}

TAVRO_API int32_t C06_TestDataBaseAccessibility(int32_t db, int32_t *error)
{
    const std::string root = dbRoot(db);
    if (root.empty() || !platform::fileStatus(root).isFolder()) {
        if (error)
            *error = ENOENT;
        return 0;
    }
    const char *name = C00_RandomFileName(11, "$$$", "$$$");
    const std::string probe = root + (name ? name : "$$$probe.$$$");
    if (!platform::openFile(probe, O_WRONLY | O_CREAT | O_EXCL, 0600).valid()) {
        if (error)
            *error = errno;
        return 1;
    }
    if (!platform::removeFile(probe)) {
        if (error)
            *error = errno;
        return 1;
    }
    if (error)
        *error = 0;
    return 3;
}

TAVRO_API int32_t C06_TestDbIndexChange(int32_t db, TavroBool reset)
{
    if (db < 0 || db > 1)
        return 0;
    int64_t(&known)[10] = state.indexTimes[db];
    if (reset & 1)
        for (int64_t &time : known)
            time = 0;
    bool changed[10] = {};
    for (int slot = 0; slot < 10; ++slot) {
        const std::string file = indexFile(db, kKinds[slot]);
        // A rewrite renames a new file into place: the inode tells it even
        // when the clock did not move on.
        const platform::FileStatus status = file.empty() ? platform::FileStatus{} : platform::fileStatus(file);
        const int64_t signature = status.exists() ? status.modified ^ static_cast<int64_t>(status.inode << 24) ^
                                                   static_cast<int64_t>(status.size)
                                             : 0;
        changed[slot] = signature != known[slot];
        known[slot] = signature;
    }
    if (state.mode & 2)
        for (int slot = 9; slot >= 3; --slot)
            if (changed[slot])
                return kKinds[slot];
    if (applicationMode() == 2 && changed[2])
        return 3;
    if (applicationMode() == 1 && changed[1])
        return 2;
    return changed[0] ? 1 : 0;
}
