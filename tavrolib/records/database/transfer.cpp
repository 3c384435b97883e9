// Records in and out of the database: importing files that carry a
// header, extracting the current record, deleting records and patient
// folders.
#include "platform/binary_file.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/replacement_file.h"
#include "records/database/record_files.h"
#include "records/database/record_writer_lock.h"
#include "records/database/state.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <algorithm>
#include <cstring>

namespace tavro::database {

namespace {

constexpr int kHeaderSize = C03_HEADER_SIZE;
constexpr int kShortHeaderSize = C03_PATIENT_PART_SIZE;

// Finds the current record's file after releasing the lock list and
// refreshing the header from the zone, locks it through the list, makes it
// the current record and loads its header. Empty when any step fails or the
// loaded header has no valid version.
std::string openCurrentRecord(int32_t db)
{
    C06_LockFile(nullptr, 0, 1);
    C03_HlavCopySharedToPrivate(3);
    const std::string file = existingRecord(db);
    if (file.empty() || !C06_TestAllowedDrive(file.c_str(), 16))
        return {};
    C06_LockFile(file.c_str(), 1, 1);
    makeCurrentRecord(file);
    // The record is already current and locked when a failed load returns empty, so it stays
    // current.
    if (C03_HlavickaLoad(file.c_str()) <= 0 || C03_GetHlavVerzePlati() == 0)
        return {};
    return file;
}

// `out` must hold 260 bytes; a name of 260 or more characters gives an empty string rather than a
// cut one, and a null `out` is skipped.
void giveName(char *out, const std::string &name)
{
    constexpr std::size_t kOutSize = 260;
    if (!out)
        return;
    const std::size_t length = name.size() < kOutSize ? name.size() : 0;
    std::memcpy(out, name.c_str(), length);
    out[length] = 0;
}

// Imports `file` (its header loaded as the current one) as `target`: the
// current header in front of the file's data for a full record, the whole
// file for a short header. The source goes when `move`.
bool placeImport(const std::string &file, const std::string &target, bool fullRecord, bool move)
{
    platform::ReplacementFile out(target);
    // The && chain stops at the first failed write, so commit is never reached and the target is
    // untouched; for a full record the file's own first kHeaderSize bytes are replaced by the
    // in-memory header.
    const bool written = out.valid() &&
                         (fullRecord ? out.write(C03_HlavickaBasePointer(), kHeaderSize) &&
                                           copyFileFrom(file, kHeaderSize, out)
                                     : copyFileFrom(file, 0, out)) &&
                         out.commit();
    // The source is removed only after a successful commit, so a failed import keeps it.
    if (written && move)
        platform::removeFile(file);
    return written;
}

int32_t import(int32_t db, const char *file, bool variant, bool move, char *outName)
{
    // Cleared first so that every failure path leaves an empty name.
    giveName(outName, {});
    unsigned char *h = static_cast<unsigned char *>(C03_HlavickaBasePointer());
    if (!h || !file || C03_TestFileHlav(file) == 0)
        return 0;
    const std::string source = file;
    const uint64_t size = platform::fileStatus(source).size;
    if (C03_HlavickaLoad(file) <= 0)
        return 0;
    // A file of exactly C03_PATIENT_PART_SIZE bytes is a short header and goes to the info path
    // file rather than a record file.
    const bool fullRecord = size > static_cast<uint64_t>(kShortHeaderSize);
    bool codeChanged = false;
    if (fullRecord) {
        // Little-endian 32-bit value at 64; a file longer than it gets code 0, otherwise 1, e.g.
        // stored 8192 and size 10000 give 0.
        const uint32_t stored = h[64] | (h[65] << 8) | (h[66] << 16) | (static_cast<uint32_t>(h[67]) << 24);
        const uint8_t code = size > stored ? 0 : 1;
        codeChanged = (h[C03_ITEM_CODE_BYTE] & 15) != code;
        C03_CPutHlav(code, C03_ITEM_CODE_BYTE);
        // The value at 64 becomes 0x2000 (8192) and byte 68 becomes '0'.
        h[64] = 0x00, h[65] = 0x20, h[66] = h[67] = 0, h[68] = '0';
    }
    // The changed header goes to the shared copy before the target name is asked for.
    C03_HlavCopyPrivateToShared(3);
    const char *targetText = fullRecord ? C06_GetRecordFileName(db, 1, 0, 1, 0) : C06_GetInfoPathFileName(db);
    if (!targetText)
        return 0;
    const std::string target = targetText;
    if (!C06_TestAllowedDrive(target.c_str(), 17) || C06_PacientDoBase(db) == 0)
        return 0;
    // Importing a record onto itself copies nothing; the header is rewritten in place only when
    // its code changed.
    if (platform::sameFile(source, target)) {
        if (codeChanged && C03_HlavickaSave(target.c_str(), 1, 0) <= 0)
            return 0;
    } else {
        RecordWriterLock lock(db);
        // The folder is reported as changing under the writer lock before anything is written into
        // it.
        if (!lock.held() || !lock.changing(platform::folderOf(target)) ||
            !placeImport(source, target, fullRecord, move))
            return 0;
        if (fullRecord)
            makeCurrentRecord(target);
        // The in-memory header is recorded as the last saved one; the same-file path does not do
        // this.
        std::memcpy(state.savedHeader, h, kHeaderSize);
        state.headerSaved = true;
    }
    giveName(outName, target);
    // The action number is 1 for a full record and 3 for a short header.
    tellDataAction(fullRecord ? 1 : 3, variant);
    return 1;
}

}  // namespace

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API TavroBool C06_ImportFileToDataBase2(int32_t db, const char *file, TavroBool variant, TavroBool move,
                                             int32_t reserved, char *outName)
{
    (void)reserved;
    // Only bit 0 of `variant` and `move` counts; `reserved` is ignored.
    return import(db, file, variant & 1, move & 1, outName);
}

TAVRO_API TavroBool C06_ImportFileToDataBase(int32_t db, const char *file, TavroBool variant, TavroBool move,
                                            int32_t reserved)
{
    // No name is returned.
    return C06_ImportFileToDataBase2(db, file, variant, move, reserved, nullptr);
}

TAVRO_API TavroBool C06_ExtractFromDatabaseToFile(int32_t db, const char *destination, TavroBool withHeader)
{
    if (!destination || !*destination || !C03_HlavickaBasePointer())
        return 0;
    const std::string file = openCurrentRecord(db);
    if (file.empty())
        return 0;
    platform::ReplacementFile out(destination);
    // Without bit 0 of `withHeader` the first kHeaderSize bytes are skipped.
    return out.valid() && copyFileFrom(file, (withHeader & 1) ? 0 : kHeaderSize, out) && out.commit();
}

TAVRO_API int32_t C06_ExtractFromDatabaseToBuffer(int32_t db, void *buffer, int32_t size, TavroBool withHeader)
{
    if (!buffer || size <= 0 || !C03_HlavickaBasePointer())
        return 0;
    const std::string file = openCurrentRecord(db);
    if (file.empty())
        return 0;
    platform::BinaryFile in(file);
    const uint64_t offset = (withHeader & 1) ? 0 : kHeaderSize;
    if (!in.isOpen() || in.size() < offset)
        return 0;
    // The result is cut to the smaller of `size` and the data after `offset`; a record holding
    // only its header returns 0, like a failure.
    const auto count = static_cast<std::size_t>(std::min<uint64_t>(static_cast<uint64_t>(size), in.size() - offset));
    return in.read(offset, buffer, count) ? static_cast<int32_t>(count) : 0;
}

TAVRO_API int64_t C06_GetRecLenFromDataBase(int32_t db, TavroBool whole)
{
    const std::string file = existingRecord(db);
    if (file.empty())
        return -1;
    const auto size = static_cast<int64_t>(platform::fileStatus(file).size);
    // Without the header a record shorter than kHeaderSize reports 0, not a negative length; -1
    // means no record.
    return (whole & 1) ? size : std::max<int64_t>(0, size - kHeaderSize);
}

TAVRO_API TavroBool C06_DeleteRecFromDataBase(int32_t db, TavroBool variant)
{
    const std::string file = existingRecord(db);
    // The header is loaded before deletion, and deletion is refused when it cannot be.
    if (file.empty() || !C06_TestAllowedDrive(file.c_str(), 17) || C03_HlavickaLoad(file.c_str()) <= 0)
        return 0;
    if (!C06_DeleteRecord(file.c_str(), 1, 0))
        return 0;
    // A deleted current record is forgotten so that later calls do not reuse its path.
    if (file == state.currentRecord)
        state.currentRecord[0] = 0;
    tellDataAction(2, variant & 1);
    return 1;
}

TAVRO_API int32_t C06_DeleteOldRecord(int32_t db, TavroBool data, TavroBool link, TavroBool both, TavroBool cache1,
                                     TavroBool cache0)
{
    std::vector<std::string> files = recordFiles(db, false);
    if (both & 1) {
        const std::vector<std::string> temporary = recordFiles(db, true);
        files.insert(files.end(), temporary.begin(), temporary.end());
    }
    int32_t removed = 0;
    bool going = false;
    for (const std::string &file : files) {
        const char code = C06_GetZastupFromFilename(file.c_str());
        // `going` latches: once a file with code '@' (with `data`) or 'A' (with `link`) is met, it
        // and every later file in the list is removed, so the list order decides what goes.
        going = going || ((data & 1) && code == '@') || ((link & 1) && code == 'A');
        if (!going)
            continue;
        platform::setReadOnly(file, false);
        if (platform::removeFile(file))
            ++removed;
    }
    // Either cache flag removes the cache of the record; the two are not told apart.
    if ((cache1 & 1) || (cache0 & 1)) {
        const std::string record = recordPath(db, false);
        if (!record.empty())
            deleteCacheOf(record);
    }
    return removed;
}

TAVRO_API int32_t C06_DeleteDbFolder(int32_t db, TavroBool deleteContent, TavroBool onlyTest)
{
    enum { kRemains = 0, kDeleted = 1, kNothing = 2, kHoldsFiles = 3 };
    // Both names come from one result buffer: each is copied at once.
    const char *text = C06_GetDbFolderFile(db, nullptr, 0);
    const std::string folder = text ? text : "";
    text = C06_GetDbFolderFile(db, nullptr, -1);
    const std::string letter = text ? text : "";
    if (folder.empty() || letter.empty())
        return kRemains;
    int32_t result = kNothing;
    if (!C00_JePrazdno(folder.c_str())) {
        if (!(deleteContent & 1))
            return kHoldsFiles;
        // With `onlyTest` a folder holding files reports kDeleted without changing anything.
        if (onlyTest & 1)
            return kDeleted;
        // Locked records stay, and so does the folder.
        if (auto entries = platform::folderEntries(folder))
            for (const auto &entry : *entries)
                if (!entry.folder && !platform::fileStatus(folder + entry.name).readOnly())
                    platform::removeFile(folder + entry.name);
        result = kDeleted;
    }
    // Read-only files left behind keep the folder, and the result is kRemains; an empty folder
    // that is removed gives kNothing.
    if (!platform::removeFolder(folder))
        return kRemains;
    // The letter folder's removal is tried, and its result does not change the return value.
    platform::removeFolder(letter);
    return result;
}
