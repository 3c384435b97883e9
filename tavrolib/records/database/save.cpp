// Saving records: the header prepared for a save, the record written whole
// into a replacement file and renamed over the old one, link records, the
// header kept from the last save.
#include "platform/binary_file.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/replacement_file.h"
#include "records/database/record_copies.h"
#include "records/database/record_files.h"
#include "records/database/record_writer_lock.h"
#include "records/database/state.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c16_errors.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>

namespace tavro::database {

namespace {

constexpr int kHeaderSize = C03_HEADER_SIZE;

// The database index of a db argument; its upper 16 bits carry flags.
int32_t dbIndex(int32_t db)
{
    return db & 0xFFFF;
}

unsigned char *header()
{
    return static_cast<unsigned char *>(C03_HlavickaBasePointer());
}

void prepareHeader(char letter, const char *type, int32_t link)
{
    if (letter)
        C03_CPutHlav(static_cast<uint8_t>(letter), C03_ITEM_RECORD_LETTER);
    if (type && *type)
        C03_StrPutHlav(type, C03_ITEM_RECORD_TYPE);
    if (link > 0)
        C03_CPutHlav(1, C03_ITEM_CODE_BYTE);
    else if (link == 0)
        C03_CPutHlav(0, C03_ITEM_CODE_BYTE);
    const unsigned char *h = header();
    if (h[C03_ITEM_RECORD_YEAR] == 0 && h[C03_ITEM_RECORD_YEAR + 1] == 0 && h[C03_ITEM_RECORD_YEAR + 2] == 0)
        C03_SetCurrentRecordTimeEx(1, 0, 0);
    bool visible = false;
    for (int i = 0; i < 4 && h[C03_ITEM_RECORD_TYPE + i]; ++i)
        visible = visible || h[C03_ITEM_RECORD_TYPE + i] > ' ';
    if (!visible)
        C03_StrPutHlav("____", C03_ITEM_RECORD_TYPE);
    C03_SetZpracTimeEx(-1, 0);
}

// The current header as a record file begins: full length, not short.
void markFullHeader()
{
    unsigned char *h = header();
    h[64] = 0x00;
    h[65] = 0x20;
    h[66] = h[67] = 0;
    h[68] = '0';
}

void backUpHeader()
{
    std::memcpy(state.savedHeader, header(), kHeaderSize);
    state.headerSaved = true;
}

// Writes the current record: `fill` writes the file's bytes after the header
// has been prepared. Under the record lock of the database the new file
// replaces the record's old files (those named `keep` stay); a record that
// was locked (or new) is locked afterwards, and it becomes the current
// record. False leaves every old file as it was.
bool writeRecord(int32_t db, const std::function<bool(platform::ReplacementFile &)> &fill,
                 const std::string &keep = {})
{
    const std::string target = recordPath(db, false);
    if (target.empty() || !C06_TestAllowedDrive(target.c_str(), 17) || C06_PacientDoBase(db) == 0)
        return false;
    bool locked = true;
    {
        RecordWriterLock lock(db);
        if (!lock.held() || !lock.changing(platform::folderOf(target)))
            return false;
        removeLeftovers(platform::folderOf(target), platform::kReplacementPrefix, {});
        const std::vector<std::string> old = recordFiles(db, false);
        if (!old.empty())
            locked = platform::fileStatus(newestCopy(old)).readOnly();
        // Entering the patient saved the short header: the record's is whole.
        markFullHeader();
        platform::ReplacementFile replacement(target);
        if (!replacement.valid() || !fill(replacement))
            return false;
        backUpHeader();
        if (!replacement.commit())
            return false;
        // The rename itself reaches the disk before the old names go; when
        // it cannot be made to, they stay (the new copy is the newest) and
        // the save has failed.
        if (!platform::syncFolderOf(target))
            return false;
        for (const std::string &file : old) {
            if (file == target || file == keep)
                continue;
            platform::setReadOnly(file, false);
            platform::removeFile(file);
        }
    }
    C06_VlozZaznamDoFronty(db);
    if (locked)
        C06_LockFile(target.c_str(), 1, 1);
    makeCurrentRecord(target);
    return writeInformationFile(db, false);
}

// The end of every successful save: the header to the zone, the database
// program told.
void announce(bool variant)
{
    C03_HlavCopyPrivateToShared(3);
    tellDataAction(1, variant);
}

// A save of the patient alone: entered, and the short header as its
// information file.
bool savePatient(int32_t db)
{
    if (C06_PacientDoBase(db) == 0)
        return false;
    backUpHeader();
    return writeInformationFile(db, true);
}

// Why `count` pieces at `pieces` cannot make a record's data; null when
// they can.
const char *pieceProblem(const TavroDataPiece *pieces, int32_t count)
{
    if (!pieces || count <= 0)
        return "the list of data pieces is empty";
    int64_t total = 0;
    for (const TavroDataPiece &piece : std::span(pieces, static_cast<std::size_t>(count))) {
        if (!piece.data || piece.size <= 0)
            return "a data piece is empty or has no bytes";
        total += piece.size;
        if (total > std::numeric_limits<int32_t>::max())
            return "the data pieces are larger than a record may be";
    }
    return nullptr;
}

// Saves the current header and, unless it is a link record, `data` after
// it as the current record, then announces the save.
TavroBool saveRecord(int32_t db, std::span<const TavroDataPiece> data, TavroBool variant, char letter,
                     const char *type, int32_t link)
{
    prepareHeader(letter, type, link);
    const bool saved = writeRecord(db, [&](platform::ReplacementFile &out) {
        if (!out.write(header(), kHeaderSize))
            return false;
        if (link > 0)
            return true;
        for (const TavroDataPiece &piece : data)
            if (!out.write(piece.data, static_cast<std::size_t>(piece.size)))
                return false;
        return true;
    });
    if (!saved)
        return 0;
    announce(variant & 1);
    return 1;
}

}  // namespace

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API TavroBool C06_SaveBufferToDataBase(int32_t db, const void *data, int32_t size, TavroBool variant,
                                            char letter, const char *type, int32_t link)
{
    if (!header() || size < 0)
        return 0;
    db = dbIndex(db);
    const bool withData = data && size > 0;
    if (!withData && link <= 0) {
        if (!savePatient(db))
            return 0;
        announce(variant & 1);
        return 1;
    }
    const TavroDataPiece whole{data, size};
    return saveRecord(db, withData ? std::span(&whole, 1) : std::span<const TavroDataPiece>(), variant, letter,
                      type, link);
}

TAVRO_API TavroBool C06_SavePiecesToDataBase(int32_t db, const TavroDataPiece *pieces, int32_t count,
                                            TavroBool variant, char letter, const char *type, int32_t link)
{
    if (!header())
        return 0;
    const char *problem = pieceProblem(pieces, count);
    if (problem) {
        C16_ErrWatch(0, (std::string("Record not saved: ") + problem).c_str(), C16_LEVEL_WARNING, 0, 1, 0);
        return 0;
    }
    return saveRecord(dbIndex(db), std::span(pieces, static_cast<std::size_t>(count)), variant, letter, type, link);
}

TAVRO_API TavroBool C06_SaveFileToDataBase2(int32_t db, const char *file, TavroBool variant, char letter,
                                           const char *type, int32_t link, int32_t headerMode)
{
    if (!header() || !file || !platform::fileStatus(file).isFile())
        return 0;
    const bool deleteSource = (db >> 16) != 0;
    db = dbIndex(db);
    const std::string source = file;
    const bool carriesHeader = C03_TestFileHlav(file) != 0;
    if (carriesHeader && headerMode == 2 && C03_HlavickaLoad(file) <= 0)
        return 0;
    const bool ownHeader = !carriesHeader || headerMode == 2 || headerMode == 3;
    if (ownHeader)
        prepareHeader(letter, type, link);
    const bool saved = writeRecord(
        db,
        [&](platform::ReplacementFile &out) {
            if (!carriesHeader)
                return out.write(header(), kHeaderSize) && copyFileFrom(source, 0, out);
            if (ownHeader)
                return out.write(header(), kHeaderSize) && copyFileFrom(source, kHeaderSize, out);
            return copyFileFrom(source, 0, out);
        },
        source);
    if (!saved)
        return 0;
    const std::string target = recordPath(db, false);
    if (deleteSource && !platform::sameFile(source, target))
        platform::removeFile(source);
    announce(variant & 1);
    return 1;
}

TAVRO_API TavroBool C06_SaveFileToDataBase(int32_t db, const char *file, TavroBool variant, char letter,
                                          const char *type, int32_t link)
{
    // One program writes the prepared header over the file's own without
    // reloading it first.
    const char *program = C04_GetApplicationPathFileExe();
    std::string name = program ? program : "";
    name = name.substr(name.rfind('/') + 1);
    for (char &c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int32_t headerMode = name == "dorvan" || name == "dorvan.exe" ? 3 : 2;
    return C06_SaveFileToDataBase2(db, file, variant, letter, type, link, headerMode);
}

TAVRO_API int32_t C06_SaveDbLinkFile(int32_t db, TavroBool variant, char letter, const char *type)
{
    constexpr int32_t kFailed = 1000;
    unsigned char *h = header();
    if (!h)
        return kFailed;
    db = dbIndex(db);
    const unsigned char code = h[C03_ITEM_CODE_BYTE];
    prepareHeader(letter, type, 1);
    const bool saved = writeRecord(db, [&](platform::ReplacementFile &out) { return out.write(h, kHeaderSize); });
    h[C03_ITEM_CODE_BYTE] = code;
    if (!saved)
        return kFailed;
    announce(variant & 1);
    return 0;
}

TAVRO_API TavroBool C06_RestoreHlavickaAfterSave(void)
{
    unsigned char *h = header();
    if (!h || !state.headerSaved)
        return 0;
    std::memcpy(h, state.savedHeader, kHeaderSize);
    return 1;
}

TAVRO_API TavroBool C06_SaveMultiFilesToDataBase(int32_t db, const char *files, TavroBool variant, char letter,
                                                const char *type)
{
    (void)db, (void)files, (void)variant, (void)letter, (void)type;
    return 0;
}

TAVRO_API TavroBool C06_SaveMultiFilesToDataBase2(int32_t db, const char *files, TavroBool variant, char letter,
                                                 const char *type, int32_t flags)
{
    (void)db, (void)files, (void)variant, (void)letter, (void)type, (void)flags;
    return 0;
}

TAVRO_API int32_t C06_SaveMultiFilesToDbMode(int32_t mode)
{
    (void)mode;
    return 0;
}

TAVRO_API TavroBool C06_ExtractFromDatabaseToMultiFiles(int32_t db, const char *folder)
{
    (void)db, (void)folder;
    return 0;
}
