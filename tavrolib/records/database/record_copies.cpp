/*
 * Finds and removes leftover copies of records: files in one patient folder whose names differ
 * only in the two characters for letter and code. Files are grouped by their name with those two
 * characters cut out, and each group keeps only its newest file: the latest modification time, or
 * the greatest name when times are equal. The exported entry point walks every letter folder and
 * every patient folder under the database root. It does this while holding the record writers'
 * lock and returns how many files went, or -1 when the root, its drive check, the lock or the
 * root's listing fails.
 */
#include "records/database/record_copies.h"

#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "records/database/record_writer_lock.h"
#include "records/database/state.h"
#include "tavrolib/c06_records.h"

#include <map>
#include <string_view>

namespace tavro::database {

namespace {

// Where a record file's name holds its letter and code: after the
// date-time (16) and the type (4).
constexpr std::size_t kLetterAt = 20;
// A record file name without its extension: 16 date-time, 4 type, 1 letter, 1 code.
constexpr std::size_t kNameBeforePoint = 22;

// The record a file name belongs to (the name without its letter and code),
// empty when `name` is no record file name.
std::string recordKey(std::string_view name)
{
    const std::string extension = std::string(".") + state.names[0];
    // Only names of exactly 22 characters followed by the point and the extension count; anything
    // else gets an empty key and is ignored.
    if (name.size() != kNameBeforePoint + extension.size() || !name.ends_with(extension))
        return {};
    std::string key(name);
    // Cutting the letter and code (positions 20 and 21) gives every copy of one record the same
    // key.
    key.erase(kLetterAt, 2);
    return key;
}

// Whether `a` is newer than `b` (modification times `aTime`, `bTime`).
bool newer(int64_t aTime, const std::string &a, int64_t bTime, const std::string &b)
{
    return aTime != bTime ? aTime > bTime : a > b;
}

}  // namespace

std::string newestCopy(const std::vector<std::string> &files)
{
    std::string newest;
    int64_t newestTime = 0;
    for (const std::string &file : files) {
        const platform::FileStatus status = platform::fileStatus(file);
        // Missing paths and folders are skipped, which is how a list of vanished files yields an
        // empty result.
        if (!status.isFile())
            continue;
        // The empty check lets the first existing file win whatever its time, so the starting time
        // of 0 never decides.
        if (newest.empty() || newer(status.modified, file, newestTime, newest)) {
            newest = file;
            newestTime = status.modified;
        }
    }
    return newest;
}

std::vector<std::string> olderCopies(const std::string &folder)
{
    std::vector<std::string> older;
    auto entries = platform::folderEntries(folder);
    if (!entries)
        return older;
    std::map<std::string, std::vector<std::string>> records;
    for (const platform::FolderEntry &entry : *entries) {
        std::string key = entry.folder ? std::string() : recordKey(entry.name);
        if (!key.empty())
            records[key].push_back(folder + entry.name);
    }
    for (const auto &[key, files] : records) {
        // A record with a single file has no older copies.
        if (files.size() < 2)
            continue;
        const std::string newest = newestCopy(files);
        for (const std::string &file : files)
            if (file != newest)
                older.push_back(file);
    }
    return older;
}

int32_t removeOlderCopies(const std::string &folder)
{
    int32_t removed = 0;
    // The whole list is built before anything is removed; a removal that fails is not counted.
    for (const std::string &file : olderCopies(folder))
        removed += platform::removeFile(file) ? 1 : 0;
    return removed;
}

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API int32_t C06_RemoveOlderRecordCopies(int32_t db)
{
    const std::string root = dbRoot(db);
    if (root.empty() || !platform::fileStatus(root).isFolder() || !C06_TestAllowedDrive(root.c_str(), 17))
        return -1;
    // Taking the lock may itself clear up after a writer that died holding it, before any copies
    // are counted here.
    RecordWriterLock lock(db);
    if (!lock.held())
        return -1;
    int32_t removed = 0;
    auto letters = platform::folderEntries(root);
    if (!letters)
        return -1;
    for (const platform::FolderEntry &letter : *letters) {
        if (!letter.folder || !isLetterFolderName(letter.name, applicationMode() == 2))
            continue;
        if (auto patients = platform::folderEntries(root + letter.name))
            for (const platform::FolderEntry &patient : *patients)
                if (patient.folder)
                    removed += removeOlderCopies(root + letter.name + "/" + patient.name + "/");
    }
    return removed;
}
