// The record data cache: a record whose working data lives in a data folder
// keeps a copy of that folder and of its header in a cache folder, named by
// the record's type, patient and date-time.
#include "platform/file_status.h"
#include "platform/files.h"
#include "records/database/record_files.h"
#include "records/database/state.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavro::database {

namespace {

// The fixed key of cache header files.
constexpr int32_t kCacheKey = 0x2C5A;

// Indexed by kind: 0 and 1 name the two header files and 2 the data folder, hence its '/'.
// cachePathIn rejects kinds outside 0 to 4.
const char *const kSuffixes[] = {".cf0", ".cf1", "/", ".cf#", ".cf*"};

bool cachingOn()
{
    // Caching needs a nonzero mode and both folders set; without them, the move functions report
    // no data.
    return state.cacheMode != 0 && state.cacheFolder[0] && state.dataFolder[0];
}

// Stores `path` with a trailing '/' (empty clears); false when too long.
bool storeFolder(char (&into)[kPathCopy + 1], const char *path)
{
    // A null path clears the stored folder, and a path without a trailing slash gets one, so
    // "/tmp/c" is stored as "/tmp/c/".
    std::string folder = path ? path : "";
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    // The text and its terminator must fit; when they do not, the previous value stays.
    if (folder.size() >= sizeof into)
        return false;
    std::memcpy(into, folder.c_str(), folder.size() + 1);
    return true;
}

// The cache file of `kind` in `folder` for a record of `type` of the
// patient `hash` at date and time.
std::string cacheName(const std::string &folder, int kind, std::string type, const std::string &hash, int32_t date,
                      int32_t time)
{
    // Slashes, backslashes and control characters in the type become '_', which keeps the cache
    // name at one folder level.
    for (char &c : type)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32)
            c = '_';
    char stamp[32];
    // Date 5 and time 930 give "#00000005-000930", so a name reads type_hash#date-time followed by
    // the kind's suffix.
    std::snprintf(stamp, sizeof stamp, "#%08d-%06d", date, time);
    return folder + type + "_" + hash + stamp + kSuffixes[kind];
}

// The cache file of `kind` in `folder` for the given patient, date-time
// and type; what is not given comes from the header. Empty without a
// folder or a header.
std::string cachePathIn(const std::string &folder, int kind, const char16_t *surname, const char16_t *firstName,
                        const char16_t *identifier, const char16_t *secondIdentifier, int32_t date, int32_t time,
                        const char *type)
{
    // Also empty when the kind is outside the suffix table.
    if (folder.empty() || kind < 0 || kind > 4 || !C03_HlavickaBasePointer())
        return {};
    // The header's texts share one result buffer: each is copied first.
    auto text = [](const char16_t *given, int32_t item) {
        const char16_t *value = given ? given : C03_WGetHlav(item);
        return std::u16string(value ? value : u"");
    };
    const std::u16string s = text(surname, 128), f = text(firstName, 190), i = text(identifier, 232),
                         second = text(secondIdentifier, 233);
    const char *hash = C06_GetPacHashString(s.c_str(), f.c_str(), i.c_str(), second.c_str());
    // Only when both date and time are 0 do they come from the header; a single zero value is used
    // as given.
    if (date == 0 && time == 0)
        C03_GetRecordTimeEx(&date, &time, 0);
    // The type is cut to its first 4 characters.
    const std::string recordType = std::string(type ? type : C03_StrGetHlav(C03_ITEM_RECORD_TYPE)).substr(0, 4);
    return cacheName(folder, kind, recordType, hash ? hash : "", date, time);
}

// The cache file of `kind` of the current record, in the cache folder in
// use (while caching is off: the one named for deleting).
std::string currentCacheName(int kind)
{
    return cachePathIn(cachingOn() ? state.cacheFolder : state.cacheFolderForDeleting, kind, nullptr, nullptr,
                       nullptr, nullptr, 0, 0, nullptr);
}

int headerKind()
{
    // Bit 2 of the cache mode selects header kind 0; otherwise kind 1 is the one saved and
    // compared.
    return (state.cacheMode & 2) ? 0 : 1;
}

void removeCacheFiles(const std::string &header0, const std::string &header1, const std::string &dataFolder)
{
    platform::removeFile(header0);
    platform::removeFile(header1);
    // An empty folder name skips the tree removal.
    if (!dataFolder.empty())
        C00_DeleteTree2(dataFolder.c_str(), "*", 1, nullptr, C00_DELETE_READONLY_CLEAR);
}

// The processing date-time of a header file read with `key`, 0 when it
// cannot be read. The current header is used for reading.
int64_t processingTime(const std::string &file, int32_t key)
{
    // Loads the file into the current header and replaces it, so callers that need the header keep
    // a backup.
    if (C03_HlavickaLoad2(file.c_str(), key) <= 0)
        return 0;
    int32_t time = 0;
    const int32_t date = C03_GetZpracTimeEx(&time);
    // Date and time combine into one ordered number: date 5 and time 930 give 5000930, which
    // compares first by date and then by six-digit time.
    return static_cast<int64_t>(date) * 1000000 + time;
}

}  // namespace

void deleteCacheOf(const std::string &recordFile)
{
    const char *folder = cachingOn() ? state.cacheFolder : state.cacheFolderForDeleting;
    // .../<hash>/<8 date digits>a0<6 time digits><type 4><letter><code>.<ext>
    const std::size_t slash = recordFile.rfind('/');
    // A slash at position 0 is rejected because the hash lookup searches back from slash - 1.
    if (!*folder || slash == std::string::npos || slash == 0)
        return;
    const std::string name = recordFile.substr(slash + 1);
    // With no earlier slash, rfind gives npos, and adding 1 makes the hash start at 0.
    const std::size_t hashStart = recordFile.rfind('/', slash - 1) + 1;
    // Name characters 0 to 7 are the date, 8 and 9 must be 'a0', 10 to 15 are the time and 16 to
    // 19 the type; the name must have at least 22 characters.
    if (name.size() < 22 || name[8] != 'a' || name[9] != '0')
        return;
    const std::string hash = recordFile.substr(hashStart, slash - hashStart);
    const int32_t date = std::atoi(name.substr(0, 8).c_str());
    const int32_t time = std::atoi(name.substr(10, 6).c_str());
    std::string type = name.substr(16, 4);
    // Leading spaces of the type field are removed before the cache names are built.
    while (!type.empty() && type.front() == ' ')
        type.erase(0, 1);
    // Removes both header files and the data folder of that record, kinds 0, 1 and 2.
    removeCacheFiles(cacheName(folder, 0, type, hash, date, time), cacheName(folder, 1, type, hash, date, time),
                     cacheName(folder, 2, type, hash, date, time));
}

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API TavroBool C06_DataCachingInit(int32_t mode, TavroBool readCommandLine)
{
    state.cacheMode = mode;
    // Only bit 0 of readCommandLine enables the command-line options, which override the mode and
    // both folders. An option folder that is too long is ignored.
    if (readCommandLine & 1) {
        if (const char *value = C00_GetCmdLineParam("/xbcfl:", 3))
            state.cacheMode = std::atoi(value);
        if (const char *value = C00_GetCmdLineParam("/xbccp:", 3))
            storeFolder(state.cacheFolder, value);
        if (const char *value = C00_GetCmdLineParam("/xbcdp:", 3))
            storeFolder(state.dataFolder, value);
    }
    return cachingOn();
}

TAVRO_API TavroBool C06_SetDataCachingPaths(const char *cacheFolder, const char *dataFolder)
{
    // The data folder is stored only when the cache folder was stored, so a cache folder that is
    // too long leaves both unchanged.
    return storeFolder(state.cacheFolder, cacheFolder) && storeFolder(state.dataFolder, dataFolder);
}

TAVRO_API TavroBool C06_SetDataCachingPathForDeleting(const char *cacheFolder)
{
    return storeFolder(state.cacheFolderForDeleting, cacheFolder);
}

TAVRO_API const char *C06_GetCachePathFile(int32_t kind, const char16_t *surname, const char16_t *firstName,
                                          const char16_t *identifier, const char16_t *secondIdentifier,
                                          int32_t date, int32_t time, const char *type)
{
    // The returned pointer refers to this one static buffer, which the next call overwrites. Names
    // of 600 characters or more give nullptr.
    static char buffer[600];
    const std::string name =
        cachePathIn(state.cacheFolder, kind, surname, firstName, identifier, secondIdentifier, date, time, type);
    if (name.empty() || name.size() >= sizeof buffer)
        return nullptr;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return buffer;
}

TAVRO_API int32_t C06_MoveDataToCache2(int32_t db, TavroBool move, int32_t key)
{
    // Results: 1 done, 2 data folder empty, 3 caching off or copy failed, 4 data copied but header
    // not saved.
    enum { kDone = 1, kEmpty = 2, kNoData = 3, kHeaderFailed = 4 };
    if (!cachingOn() || !platform::fileStatus(state.dataFolder).isFolder())
        return kNoData;
    if (C00_JePrazdno(state.dataFolder))
        return kEmpty;
    const std::string header0 = currentCacheName(0), header1 = currentCacheName(1), data = currentCacheName(2);
    if (data.empty())
        return kNoData;
    // This record's old cache files are cleared first, so the copy does not mix with an earlier
    // one.
    removeCacheFiles(header0, header1, data);
    int32_t result = kDone;
    if (!platform::makeFolders(data) ||
        C00_MultiFileCopyOrMove((std::string(state.dataFolder) + "*").c_str(), data.c_str(), 0, move & 1, 1, 0, 0, 0) < 0) {
        result = kNoData;
    } else {
        C03_SetZpracTimeEx(-1, 0);
        // The header goes to the file of the kind headerKind picks, the same one
        // CompareCachingTime reads back.
        const std::string &cacheHeader = headerKind() == 0 ? header0 : header1;
        if (C03_HlavickaSave2(cacheHeader.c_str(), 0, 0, key) <= 0)
            result = kHeaderFailed;
    }
    // Runs on every path past the copy: the data folder is made again and the link file saved,
    // whatever the result.
    platform::makeFolders(state.dataFolder);
    C06_SaveDbLinkFile(db, 0, 0, nullptr);
    return result;
}

TAVRO_API int32_t C06_MoveDataToCache(int32_t db, TavroBool move)
{
    return C06_MoveDataToCache2(db, move, kCacheKey);
}

TAVRO_API int32_t C06_MoveDataFromCache(int32_t db)
{
    const std::string header0 = currentCacheName(0), header1 = currentCacheName(1), data = currentCacheName(2);
    // No header file means no cache: the result is 2 when the database has no record file,
    // otherwise 0.
    if (!cachingOn() || (!platform::fileExists(header0) && !platform::fileExists(header1)))
        return existingRecord(db).empty() ? 2 : 0;
    // The data folder is emptied and recreated before the cached data is copied in; a failed copy
    // returns 0 and keeps the headers.
    C00_DeleteTree2(state.dataFolder, "*", 1, nullptr, C00_DELETE_READONLY_CLEAR);
    platform::makeFolders(state.dataFolder);
    if (C00_MultiFileCopyOrMove((data + "*").c_str(), state.dataFolder, 0, 0, 1, 0, 0, 0) < 0)
        return 0;
    // Removing the headers makes the cache read as absent, while the cached data folder itself
    // stays.
    platform::removeFile(header0);
    platform::removeFile(header1);
    return 1;
}

TAVRO_API TavroBool C06_DeleteCacheFile(int32_t db)
{
    (void)db;
    // Header kind 0 is built only to learn whether a name exists; all three kinds are then
    // removed.
    const std::string header0 = currentCacheName(0);
    if (header0.empty())
        return 0;
    removeCacheFiles(header0, currentCacheName(1), currentCacheName(2));
    return 1;
}

// Returns -1 when no comparison is possible or the cache is older, 0 when the times are equal, and
// 1 when the cache is newer or the record file holds no more than a header.
TAVRO_API int32_t C06_CompareCachingTime(int32_t db, int32_t key)
{
    const std::string cacheHeader = currentCacheName(headerKind());
    const std::string record = existingRecord(db);
    if (cacheHeader.empty() || record.empty() || !platform::fileExists(cacheHeader))
        return -1;
    if (platform::fileStatus(record).size <= C03_HEADER_SIZE)
        return 1;
    int32_t size = 0;
    // Both reads load into the current header, so it is backed up first and restored afterwards.
    void *backup = C03_HlavCreateBackup(&size);
    if (!backup)
        return -1;
    const int64_t cached = processingTime(cacheHeader, key);
    // The record file is read with key 0, and the cache header with the given key.
    const int64_t stored = processingTime(record, 0);
    C03_HlavRestoreFromBackup(backup);
    C03_HlavDeleteBackup(backup);
    if (cached == 0 || stored == 0 || cached < stored)
        return -1;
    return cached > stored ? 1 : 0;
}
