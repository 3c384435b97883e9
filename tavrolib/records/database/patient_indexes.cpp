// The patient indexes of a database and their repair. An insert renames the
// new indexes into place one after the other (second name, identifier,
// name); a writer killed between two renames leaves the patient in the
// indexes renamed first and not in the others. The next writer, under the
// index lock, rebuilds every index that holds fewer entries than there are
// patients in all of them together: after such a kill that is the index
// renamed first, and no entry of any index is ever dropped.
#include "records/database/patient_indexes.h"

#include "platform/file_status.h"
#include "platform/record_lock.h"
#include "platform/replacement_file.h"
#include "records/database/index_files.h"
#include "records/database/state.h"
#include "tavrolib/c06_records.h"

#include <algorithm>
#include <vector>

namespace tavro::database {

namespace {

struct PatientIndex {
    std::string file;
    int32_t start;  // where its key begins in an entry
};

// The patient indexes of db in the order an insert renames them; empty when
// the database has no path.
std::vector<PatientIndex> patientIndexes(int32_t db)
{
    const bool mode2 = applicationMode() == 2;
    std::vector<PatientIndex> indexes;
    if (mode2)
        indexes.push_back({indexFile(db, 'v'), 50});
    indexes.push_back({indexFile(db, 'i'), mode2 ? 70 : 50});
    indexes.push_back({indexFile(db, 'p'), 0});
    for (const PatientIndex &index : indexes)
        if (index.file.empty())
            return {};
    return indexes;
}

bool sameCounts(const std::vector<PatientIndex> &indexes, int32_t length)
{
    const int32_t first = C06_GetPocetPolozek(indexes.front().file.c_str(), length, 1);
    for (const PatientIndex &index : indexes)
        if (C06_GetPocetPolozek(index.file.c_str(), length, 1) != first)
            return false;
    return true;
}

// `entries` sorted by the key of `index` with its ch-sorting, each patient once.
std::vector<std::string> sortedFor(std::vector<std::string> entries, const PatientIndex &index, bool ch,
                                   int32_t length)
{
    const bool previous = state.raditCh;
    state.raditCh = ch;
    auto compare = [&](const std::string &a, const std::string &b) {
        return C06_StringWideSort(a.data(), b.data(), length, index.start, 1);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const std::string &a, const std::string &b) { return compare(a, b) < 0; });
    // Of equal entries the first stays: the one of the index renamed first.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [&](const std::string &a, const std::string &b) { return compare(a, b) == 0; }),
                  entries.end());
    state.raditCh = previous;
    return entries;
}

// Rebuilds the indexes that lag behind the others. A damaged index is left
// alone: inserting into it fails and says so.
void bringIntoAgreement(const std::vector<PatientIndex> &indexes, int32_t length)
{
    if (sameCounts(indexes, length))
        return;
    std::vector<IndexEntries> read;
    std::vector<std::string> all;
    for (const PatientIndex &index : indexes) {
        auto entries = readIndexEntries(index.file, length, true);
        if (!entries)
            return;
        all.insert(all.end(), entries->entries.begin(), entries->entries.end());
        read.push_back(std::move(*entries));
    }
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        std::vector<std::string> entries = sortedFor(all, indexes[i], read[i].ch, length);
        if (entries.size() != read[i].entries.size())
            writeIndexEntries(indexes[i].file, length, true, entries);
    }
}

// Little-endian bytes of a wide entry.
std::string entryBytes(std::u16string_view entry)
{
    std::string bytes;
    for (char16_t c : entry) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace

bool enterIntoIndexes(int32_t db, std::u16string_view entry)
{
    const std::vector<PatientIndex> indexes = patientIndexes(db);
    if (indexes.empty())
        return false;
    // All patient indexes lie in one folder under one lock.
    platform::RecordLock lock(indexLockPath(indexes.front().file));
    if (!lock.held())
        return false;
    removeLeftovers(platform::folderOf(indexes.front().file), platform::kReplacementPrefix, {});
    const auto length = static_cast<int32_t>(entry.size());
    bringIntoAgreement(indexes, length);
    const std::string bytes = entryBytes(entry);
    for (const PatientIndex &index : indexes)
        if (insertSortedUnderLock(index.file, bytes.data(), length, index.start, true) == 0)
            return false;
    return true;
}

}  // namespace tavro::database
