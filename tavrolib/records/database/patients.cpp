// Patients put into the database: the patient entry, the indexes, the
// patient folder and its information file; the sort table loading that
// starts an empty database.
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/read_file.h"
#include "platform/record_lock.h"
#include "platform/replacement_file.h"
#include "records/database/patient_indexes.h"
#include "records/database/record_files.h"
#include "records/database/state.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c06_records.h"

#include <cstring>

namespace tavro::database {

namespace {

// One field of a patient entry: the text up to its first character below
// 32, then spaces up to `width`.
void appendField(std::u16string &entry, int32_t item, std::size_t width)
{
    const char16_t *text = C03_WGetHlav(item);
    std::size_t i = 0;
    for (; text && i < width && text[i] >= 32; ++i)
        entry.push_back(text[i]);
    entry.append(width - i, u' ');
}

// The current patient's folder and, when missing, its information file.
// 0 failed, 1 created, 2 the folder existed.
int enterFolder(int32_t db)
{
    const char *folder = C06_GetDbFolderFile(db, nullptr, 0);
    if (!folder)
        return 0;
    const bool existed = platform::fileStatus(folder).isFolder();
    if (!writeInformationFile(db, false))
        return 0;
    return existed ? 2 : 1;
}

bool hexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool hasLetterFolder(const std::string &root)
{
    auto entries = platform::folderEntries(root);
    if (!entries)
        return false;
    for (const auto &entry : *entries) {
        if (!entry.folder)
            continue;
        std::string_view name = entry.name;
        if (applicationMode() == 2 && !name.empty() && (name[0] == 'v' || name[0] == 'V'))
            name.remove_prefix(1);
        if (name.size() == 4 && hexDigit(name[0]) && hexDigit(name[1]) && hexDigit(name[2]) && hexDigit(name[3]))
            return true;
    }
    return false;
}

constexpr const char *kTableName = "_s16.tab";
constexpr std::size_t kTableBytes = 65536 * 2;

// Puts the sort table `bytes` into the database folder as `file`: written
// whole beside it and renamed into place under the folder's index lock,
// after removing what a copy killed before its rename left there (a
// replacement file; earlier versions named theirs after the table).
bool placeTable(const std::string &file, const std::string &bytes)
{
    const std::string folder = platform::folderOf(file);
    platform::RecordLock lock(folder + "/" + kLockName);
    if (!lock.held())
        return false;
    removeLeftovers(folder, platform::kReplacementPrefix, {});
    removeLeftovers(folder, std::string(kTableName) + ".~tmp", {});
    platform::ReplacementFile table(file);
    return table.valid() && table.write(bytes.data(), bytes.size()) && table.commit();
}

}  // namespace

std::u16string patientEntry()
{
    if (!C03_HlavickaBasePointer())
        return {};
    const bool mode2 = applicationMode() == 2;
    std::u16string entry;
    appendField(entry, 128, 30);
    appendField(entry, 190, 20);
    if (mode2)
        appendField(entry, 233, 20);
    appendField(entry, 232, mode2 ? 40 : 20);
    return entry;
}

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API const char16_t *C06_CreatePacIdItemWideText(void)
{
    static char16_t buffer[111];
    const std::u16string entry = patientEntry();
    if (entry.empty() || entry.size() >= std::size(buffer))
        return nullptr;
    std::memcpy(buffer, entry.c_str(), (entry.size() + 1) * sizeof(char16_t));
    return buffer;
}

TAVRO_API int32_t C06_PacientDoBase(int32_t db)
{
    const std::string root = dbRoot(db);
    if (root.empty() || !C03_HlavickaBasePointer() || !C06_TestAllowedDrive(root.c_str(), 17))
        return 0;
    if (!state.tableLoaded && !state.tableLoading)
        C06_OpenWideSortTable(db, 0);
    if (!platform::makeFolders(root))
        return 0;
    if (!enterIntoIndexes(db, patientEntry()))
        return 0;
    return enterFolder(db);
}

TAVRO_API int32_t C06_GetDatabaseInfo(int32_t db, int32_t what)
{
    if (what != 1)
        return 0;
    const std::string file = indexFile(db, 'p');
    if (file.empty())
        return 0;
    const int32_t count = C06_GetPocetPolozek(file.c_str(), applicationMode() == 2 ? 110 : 70, 1);
    return count < 0 ? 0 : count;
}

TAVRO_API int32_t C06_Mode(int32_t flags, TavroBool set)
{
    if (set & 1)
        state.mode = flags;
    return state.mode;
}

TAVRO_API const char *C06_GetWideSortTableFile(int32_t db)
{
    static char buffer[300];
    const std::string root = dbRoot(db);
    if (root.empty() || root.size() + std::strlen(kTableName) >= sizeof buffer)
        return nullptr;
    std::string file = root + kTableName;
    std::memcpy(buffer, file.c_str(), file.size() + 1);
    return buffer;
}

TAVRO_API TavroBool C06_OpenWideSortTable(int32_t db, int32_t reserved)
{
    (void)reserved;
    if (state.tableLoading)
        return 0;
    if (state.tableLoaded)
        return 1;
    const std::string root = dbRoot(db);
    if (root.empty() || !C06_TestAllowedDrive(root.c_str(), 16) || !platform::makeFolders(root))
        return 0;
    state.tableLoading = true;
    for (uint32_t unit = 0; unit < 65536; ++unit)
        state.table[unit] = static_cast<uint16_t>(unit);

    const std::string own = root + kTableName;
    std::string candidates[4] = {own};
    if (const char *shared = C04_FileNameInSharedPath(kTableName))
        candidates[1] = shared;
    if (const char *app = C04_FileNameInApplicationPath(kTableName))
        candidates[2] = app;
    if (const char *named = C04_GetApplicationFileName("tab", 1))
        candidates[3] = named;
    for (const std::string &candidate : candidates) {
        if (candidate.empty() || !platform::fileExists(candidate))
            continue;
        const std::string bytes = platform::readWholeFile(candidate);
        if (bytes.size() == kTableBytes) {
            for (std::size_t unit = 0; unit < 65536; ++unit)
                state.table[unit] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * unit]) |
                                                          (static_cast<unsigned char>(bytes[2 * unit + 1]) << 8));
            if (candidate != own)
                placeTable(own, bytes);
        }
        // The first table that exists decides; a damaged one leaves identity weights.
        break;
    }
    state.tableLoaded = true;

    // An empty database starts with a blank patient and the current patient's folder.
    if (!hasLetterFolder(root) && C03_HlavickaBasePointer()) {
        std::u16string blank(applicationMode() == 2 ? 110 : 70, u' ');
        if (enterIntoIndexes(db, blank))
            enterFolder(db);
    }
    state.tableLoading = false;
    return 1;
}

TAVRO_API void C06_CloseWideSortTable(void)
{
    if (!state.tableLoading)
        state.tableLoaded = false;
}
