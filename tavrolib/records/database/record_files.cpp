// The files of the current record: their names, the current record and the
// lock of record writers.
#include "records/database/record_files.h"

#include "records/start_stop.h"
#include "platform/binary_file.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/replacement_file.h"
#include "records/database/record_copies.h"
#include "records/database/record_writer_lock.h"
#include "records/database/state.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"
#include "workplace/paths/database_program.h"

#include <algorithm>
#include <cstring>

namespace tavro::database {

namespace {

// Whether `name` matches `mask`, in which '?' stands for any one character.
bool matches(const std::string &mask, const std::string &name)
{
    if (mask.size() != name.size())
        return false;
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] != '?' && mask[i] != name[i])
            return false;
    return true;
}

void rememberRecordTime()
{
    // Both are zeroed first, then filled from the header; recordTimeChanged compares the header's
    // later date-time with these.
    state.currentDate = state.currentTime = 0;
    C03_GetRecordTimeEx(&state.currentDate, &state.currentTime, 0);
}

}  // namespace

std::string recordPath(int32_t db, bool temporary)
{
    const char *name = C06_GetRecordFileName(db, 1, 0, 1, temporary);
    return name ? name : "";
}

std::vector<std::string> recordFiles(int32_t db, bool temporary)
{
    std::vector<std::string> files;
    // The second argument 0 asks for a mask whose '?' characters matches() accepts in any
    // position.
    const char *maskText = C06_GetRecordFileName(db, 0, 0, 1, temporary);
    if (!maskText)
        return files;
    const std::string mask = maskText;
    const std::size_t slash = mask.rfind('/');
    const std::string folder = mask.substr(0, slash + 1);
    const std::string nameMask = mask.substr(slash + 1);
    auto entries = platform::folderEntries(folder);
    if (!entries)
        return files;
    for (const auto &entry : *entries)
        if (!entry.folder && matches(nameMask, entry.name))
            files.push_back(folder + entry.name);
    return files;
}

std::string existingRecord(int32_t db)
{
    return newestCopy(recordFiles(db, false));
}

std::string recordLockPath(int32_t db)
{
    const std::string root = dbRoot(db);
    // The lock name is appended directly to the root, so it sits beside the root's last component,
    // not inside it.
    return root.empty() ? root : root + "_f01.rlk";
}

bool writeInformationFile(int32_t db, bool replace)
{
    const char *info = C06_GetInfoPathFileName(db);
    if (!info)
        return false;
    const std::string file = info;
    const std::string folder = platform::folderOf(file);
    RecordWriterLock lock(db);
    if (!lock.held())
        return false;
    // An existing file is kept as it is unless `replace` is set.
    if (!replace && platform::fileExists(file))
        return true;
    // The folder is noted before it is made, so a writer that dies here leaves the next lock
    // holder a folder to clear up.
    if (!lock.changing(folder) || !platform::makeFolders(folder))
        return false;
    removeLeftovers(folder, platform::kReplacementPrefix, {});
    return C03_HlavickaSave(file.c_str(), 0, 1) > 0;
}

void makeCurrentRecord(const std::string &file)
{
    // The record that stays current keeps its lock.
    if (file != state.currentRecord)
        releaseCurrentRecord();
    // A path too long for the fixed buffer leaves no current record at all, since the previous one
    // was already released.
    if (file.size() >= sizeof state.currentRecord)
        return;
    std::memcpy(state.currentRecord, file.c_str(), file.size() + 1);
    rememberRecordTime();
}

void releaseCurrentRecord()
{
    if (!state.currentRecord[0])
        return;
    // Clearing read-only is what gives up the record's lock.
    platform::setReadOnly(state.currentRecord, false);
    state.currentRecord[0] = 0;
}

bool readHeaderOf(const std::string &file, unsigned char (&header)[C03_HEADER_SIZE])
{
    platform::BinaryFile source(file);
    return source.isOpen() && source.size() >= sizeof header && source.read(0, header, sizeof header);
}

bool copyFileFrom(const std::string &source, uint64_t offset, platform::ReplacementFile &out)
{
    constexpr uint64_t kChunk = 1 << 20;
    platform::BinaryFile in(source);
    if (!in.isOpen())
        return false;
    std::string chunk;
    // An offset at or past the end copies nothing and succeeds; 3 MiB plus 10 bytes from offset 0
    // goes as three 1 MiB chunks, then 10 bytes.
    for (uint64_t at = offset; at < in.size(); at += chunk.size()) {
        chunk.resize(static_cast<std::size_t>(std::min(kChunk, in.size() - at)));
        if (!in.read(at, chunk.data(), chunk.size()) || !out.write(chunk.data(), chunk.size()))
            return false;
    }
    return true;
}

}  // namespace tavro::database

// What the header tells the record database.
namespace tavro::header {

void patientIdentityChanged()
{
    database::releaseCurrentRecord();
}

void recordTimeChanged()
{
    using database::state;
    if (!state.currentRecord[0])
        return;
    int32_t date = 0, time = 0;
    C03_GetRecordTimeEx(&date, &time, 0);
    // The record is released only when the header's date-time no longer matches the one remembered
    // when it became current.
    if (date != state.currentDate || time != state.currentTime)
        database::releaseCurrentRecord();
}

}  // namespace tavro::header


namespace tavro::lifecycle {

void takeDatabaseCachePath()
{
    C06_SetDataCachingPathForDeleting(pathsys::databaseCachePath().c_str());
}

void closeWideSortTable()
{
    C06_CloseWideSortTable();
}

}  // namespace tavro::lifecycle
