// The record database's state in this process (module C06) and what its
// parts share. All state is plain values.
#pragma once

#include "tavrolib/c03_header.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::database {

inline constexpr int kHeadSize = 16384;
inline constexpr int kMaxEntryBytes = 519;
inline constexpr int kPathCopy = 280;
inline constexpr int kFolderFileMax = 265;
inline constexpr int kNameMax = 18;
inline constexpr int32_t kEmptyPosition = 2147483647;

// Index header offsets.
namespace at {
inline constexpr int kMagic = 0;
inline constexpr int kHeadSize = 10;
inline constexpr int kWide = 20;
inline constexpr int kCh = 21;
inline constexpr int kEntryLength = 24;
}  // namespace at

inline constexpr char kMagic[8] = {'Q', 'D', 'B', 'i', 'f', '0', '1', 0};

// The key bytes of the entry scrambling (even and odd byte positions).
inline constexpr unsigned char kKeyEven = 0x5A;
inline constexpr unsigned char kKeyOdd = 0xC3;

// The lock file of the index files of one folder.
inline constexpr const char *kLockName = "_f01.lck";

struct State {
    char dbPath[2][kPathCopy + 1] = {};
    char names[4][kNameMax + 1] = {{'q', 'd', 'b'}, {'q', 'd', 'p'}, {'d', 'e', 'f', 'a', 'u', 'l', 't'},
                                   {'$', '$', '$'}};
    int32_t mode = 0;  // C06_Mode flags
    bool tempIndexMode = false;
    bool raditCh = false;
    bool raditChEnabled = true;
    bool tableLoaded = false;
    bool tableLoading = false;
    uint16_t table[65536] = {};

    // The current record: its file and the record date-time it was taken for.
    char currentRecord[kPathCopy + 1] = {};
    int32_t currentDate = 0;
    int32_t currentTime = 0;
    // The header as the last save left it.
    unsigned char savedHeader[C03_HEADER_SIZE] = {};
    bool headerSaved = false;
    bool moreButton = false;

    // The record data cache.
    int32_t cacheMode = 0;
    char cacheFolder[kPathCopy + 1] = {};
    char dataFolder[kPathCopy + 1] = {};
    char cacheFolderForDeleting[kPathCopy + 1] = {};

    // Signatures (time, file, size) of the index files of db ('p', 'i', 'v', '1'..'7').
    int64_t indexTimes[2][10] = {};
};

extern constinit State state;

// Application mode of the library (1 human, 2 veterinary).
int applicationMode();

// The DbRoot of db with a trailing '/', empty when not set.
std::string dbRoot(int32_t db);

// The index file of `kind` of db; empty when unknown.
std::string indexFile(int32_t db, int32_t kind);

// The current patient's entry (70 or 110 units), empty when no header is open.
std::u16string patientEntry();

// The first unit of the current surname, the letter folder's name and the
// PatientHash of the current header.
std::string letterFolderName();
// Whether `name` can be a letter folder's name: four upper-case hexadecimal
// digits, after a 'v' (either case) when `veterinary`.
bool isLetterFolderName(std::string_view name, bool veterinary);
std::string currentPatientHash();

// A whole-file rewrite of an index under its folder's lock: search for
// `entry` from `start` and insert it at its place when missing. 1 inserted,
// 2 already there, 0 failed.
int insertSortedIfMissing(const std::string &file, const void *entry, int32_t length, int32_t start, bool wide);

// Removes what a killed rewrite left in `folder`: files whose names begin
// with `prefix` or end in `suffix` (empty: not used). Only under the lock
// that every writer of such files holds.
void removeLeftovers(const std::string &folder, std::string_view prefix, std::string_view suffix);

// Weight of one unit with the current table (bit 0 cleared, space 1).
inline int32_t weightOf(char16_t unit)
{
    if (unit == u' ')
        return 1;
    return state.tableLoaded ? (state.table[unit] & 0xFFFE) : (unit & 0xFFFE);
}

}  // namespace tavro::database
