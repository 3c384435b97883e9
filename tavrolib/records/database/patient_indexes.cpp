// The patient indexes of a database and their repair. An insert renames the
// new indexes into place one after the other (second name, identifier,
// name); a writer killed between two renames leaves the patient in the
// indexes renamed first and not in the others. The next writer, under the
// index lock, rebuilds every index that holds fewer entries than there are
// patients in all of them together: after such a kill that is the index
// renamed first, and no entry of any index is ever dropped. Writers that
// change one index at a time through the index functions get the same
// repair first, and their change is applied to what it left.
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

// The characters of a patient entry.
int32_t patientLength()
{
    return applicationMode() == 2 ? 110 : 70;
}

bool sameCounts(const std::vector<PatientIndex> &indexes, int32_t length)
{
    const int32_t first = C06_GetPocetPolozek(indexes.front().file.c_str(), length, 1);
    for (const PatientIndex &index : indexes)
        if (C06_GetPocetPolozek(index.file.c_str(), length, 1) != first)
            return false;
    return true;
}

// Compares entries by the key of `index` with the ch-sorting `ch`.
class KeyOrder {
public:
    KeyOrder(const PatientIndex &index, bool ch, int32_t length)
        : previous_(state.raditCh), start_(index.start), length_(length)
    {
        state.raditCh = ch;
    }
    ~KeyOrder() { state.raditCh = previous_; }
    KeyOrder(const KeyOrder &) = delete;
    KeyOrder &operator=(const KeyOrder &) = delete;

    int32_t compare(const std::string &a, const std::string &b) const
    {
        return C06_StringWideSort(a.data(), b.data(), length_, start_, 1);
    }

private:
    bool previous_;
    int32_t start_;
    int32_t length_;
};

// `entries` sorted by the key of `index` with its ch-sorting, each patient once.
std::vector<std::string> sortedFor(std::vector<std::string> entries, const PatientIndex &index, bool ch,
                                   int32_t length)
{
    const KeyOrder order(index, ch, length);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const std::string &a, const std::string &b) { return order.compare(a, b) < 0; });
    // Of equal entries the first stays: the one of the index renamed first.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [&](const std::string &a, const std::string &b) { return order.compare(a, b) == 0; }),
                  entries.end());
    return entries;
}

// One patient index in a repair: its entries as read and as they are to be.
struct Planned {
    bool ch = false;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

// The entries every index is to hold so that they agree: each index that
// lags behind the others gets all their patients. Nothing when an index
// cannot be read: a damaged index is left alone, and inserting into it
// fails and says so.
std::optional<std::vector<Planned>> agreement(const std::vector<PatientIndex> &indexes, int32_t length)
{
    std::vector<Planned> planned;
    std::vector<std::string> all;
    for (const PatientIndex &index : indexes) {
        auto entries = readIndexEntries(index.file, length, true);
        if (!entries)
            return std::nullopt;
        all.insert(all.end(), entries->entries.begin(), entries->entries.end());
        planned.push_back({entries->ch, std::move(entries->entries), {}});
    }
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        std::vector<std::string> entries = sortedFor(all, indexes[i], planned[i].ch, length);
        planned[i].after = entries.size() != planned[i].before.size() ? std::move(entries) : planned[i].before;
    }
    return planned;
}

// Writes each index whose entries are to change, in the order of an insert.
bool carryOut(const std::vector<PatientIndex> &indexes, const std::vector<Planned> &planned, int32_t length)
{
    for (std::size_t i = 0; i < indexes.size(); ++i)
        if (planned[i].after != planned[i].before &&
            !writeIndexEntries(indexes[i].file, length, true, planned[i].after))
            return false;
    return true;
}

// Rebuilds the indexes that lag behind the others.
void bringIntoAgreement(const std::vector<PatientIndex> &indexes, int32_t length)
{
    if (sameCounts(indexes, length))
        return;
    if (auto planned = agreement(indexes, length))
        carryOut(indexes, *planned, length);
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

bool contains(const std::vector<std::string> &entries, const std::string &entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// A direct change of one patient index: the patient indexes it belongs to,
// which of them it is, and their planned repair. Empty when `file` is no
// patient index of patient entries of `entryBytes` bytes, or the indexes
// agree.
struct DirectChange {
    std::vector<PatientIndex> indexes;
    std::size_t which = 0;
    std::vector<Planned> planned;

    static std::optional<DirectChange> of(const std::string &file, uint32_t entryBytes)
    {
        const int32_t length = patientLength();
        if (entryBytes != static_cast<uint32_t>(2 * length))
            return std::nullopt;
        for (int32_t db : {0, 1}) {
            std::vector<PatientIndex> indexes = patientIndexes(db);
            for (std::size_t i = 0; i < indexes.size(); ++i) {
                if (indexes[i].file != file && !platform::sameFile(indexes[i].file, file))
                    continue;
                // A lone index file is no database's: changed as it is.
                for (const PatientIndex &index : indexes)
                    if (!platform::fileStatus(index.file).isFile())
                        return std::nullopt;
                if (sameCounts(indexes, length))
                    return std::nullopt;
                auto planned = agreement(indexes, length);
                if (!planned)
                    return std::nullopt;
                return DirectChange{std::move(indexes), i, std::move(*planned)};
            }
        }
        return std::nullopt;
    }

    Planned &target() { return planned[which]; }
    bool rebuilt() const { return planned[which].after.size() != planned[which].before.size(); }
    bool carryOut() const { return database::carryOut(indexes, planned, patientLength()); }
};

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

std::optional<bool> insertIntoPatientIndex(const std::string &file, int64_t index, std::string_view entry)
{
    auto change = DirectChange::of(file, static_cast<uint32_t>(entry.size()));
    if (!change)
        return std::nullopt;
    Planned &target = change->target();
    if (index > static_cast<int64_t>(target.before.size()))
        return false;
    const std::string added(entry);
    if (!change->rebuilt()) {
        target.after.insert(target.after.begin() + index, added);
    } else if (!contains(target.after, added)) {
        const KeyOrder order(change->indexes[change->which], target.ch, patientLength());
        const auto place = std::lower_bound(target.after.begin(), target.after.end(), added,
                                            [&](const std::string &a, const std::string &b) {
                                                return order.compare(a, b) < 0;
                                            });
        target.after.insert(place, added);
    }
    return change->carryOut();
}

std::optional<bool> removeFromPatientIndex(const std::string &file, int64_t index, uint32_t entryBytes)
{
    auto change = DirectChange::of(file, entryBytes);
    if (!change)
        return std::nullopt;
    if (index >= static_cast<int64_t>(change->target().before.size()))
        return false;
    const std::string removed = change->target().before[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < change->planned.size(); ++i) {
        Planned &planned = change->planned[i];
        if (i != change->which && contains(planned.before, removed))
            continue;
        // The entry itself, or the copy the repair gave another index.
        const auto at = std::find(planned.after.begin(), planned.after.end(), removed);
        if (at != planned.after.end())
            planned.after.erase(at);
    }
    return change->carryOut();
}

}  // namespace tavro::database
