// Index files: the "QDBif" header, scrambled fixed-size entries, searching,
// inserting and removing. Every length and count read from a file is checked
// before it is used. A file is changed only by a whole rewrite into a
// temporary file of this process beside it, flushed and renamed over the old
// one, under the record lock of its folder. A direct insert into or removal
// from a patient index first repairs the patient indexes as every other
// writer of them does (patient_indexes.h).
#include "platform/binary_file.h"
#include "platform/file_snapshot.h"
#include "platform/file_status.h"
#include "platform/lasting.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/read_file.h"
#include "platform/record_lock.h"
#include "platform/replacement_file.h"
#include "records/database/index_files.h"
#include "records/database/patient_indexes.h"
#include "records/database/state.h"
#include "tavrolib/c06_records.h"

#include <array>
#include <cstring>

namespace tavro::database {

namespace {

// Missing is the default, kept when the file could not be opened. Short means fewer bytes than a
// header. BrokenHead means the magic, the stored header size or the entry length fails headValid.
// OtherEntries means the entry size or width differs from what the caller expects, the body is not
// a whole number of entries, or the count would not fit an int32_t. Only Valid lets entries be
// read.
enum class Shape { Missing, Short, Valid, BrokenHead, OtherEntries };

// Filled by inspectHead. entryBytes, wide and ch come from the header and are set for OtherEntries
// too, while count is set only for Valid.
struct Layout {
    Shape shape = Shape::Missing;
    uint32_t entryBytes = 0;
    bool wide = false;
    bool ch = false;
    int64_t count = 0;
};

// Little-endian: the bytes 10 00 00 00 give 16. The top byte is widened to uint32_t before its
// shift so that it does not land in the sign bit of an int.
uint32_t load32(const unsigned char *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void store32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool headValid(const unsigned char *head)
{
    // Bounding the entry length to 1..kMaxEntryBytes is what lets inspectHead divide by it. It
    // also lets buffers of kMaxEntryBytes + 1 bytes hold any entry.
    if (std::memcmp(head + at::kMagic, kMagic, sizeof kMagic) != 0 || load32(head + at::kHeadSize) != kHeadSize)
        return false;
    const uint32_t length = load32(head + at::kEntryLength);
    return length >= 1 && length <= static_cast<uint32_t>(kMaxEntryBytes);
}

// The layout of a file of `size` bytes that begins with `head` (32 bytes,
// null when they could not be read), checked against the entry size the
// caller expects (0: take the file's own).
Layout inspectHead(uint64_t size, const unsigned char *head, uint32_t entryBytes, bool wide)
{
    Layout layout;
    if (size < static_cast<uint64_t>(kHeadSize)) {
        layout.shape = Shape::Short;
        return layout;
    }
    if (!head || !headValid(head)) {
        layout.shape = Shape::BrokenHead;
        return layout;
    }
    layout.entryBytes = load32(head + at::kEntryLength);
    layout.wide = head[at::kWide] == 1;
    layout.ch = head[at::kCh] == 1;
    // The entries follow the header. Example: with entryBytes 140, a file of kHeadSize + 280 bytes
    // is Valid with count 2, while kHeadSize + 300 leaves 20 bytes over and is OtherEntries.
    const uint64_t body = size - kHeadSize;
    if ((entryBytes != 0 && (layout.entryBytes != entryBytes || layout.wide != wide)) ||
        body % layout.entryBytes != 0) {
        layout.shape = Shape::OtherEntries;
        return layout;
    }
    layout.shape = Shape::Valid;
    layout.count = static_cast<int64_t>(body / layout.entryBytes);
    // Positions go back to callers as int32_t, so a larger count is refused.
    if (layout.count > INT32_MAX)
        layout.shape = Shape::OtherEntries;
    return layout;
}

Layout inspect(const platform::BinaryFile &file, uint32_t entryBytes, bool wide)
{
    if (!file.isOpen())
        return {};
    unsigned char head[32];
    // A failed read passes a null head on, which inspectHead reports as BrokenHead, or as Short
    // for a small file.
    const bool read = file.size() >= sizeof head && file.read(0, head, sizeof head);
    return inspectHead(file.size(), read ? head : nullptr, entryBytes, wide);
}

// The content of the index files searched last: a search reads a file once,
// and again only when it was replaced or changed (its stamp differs).
struct SearchedFiles {
    static constexpr std::size_t kFiles = 3;  // "p", "i" and "v" of a patient entry
    std::array<std::string, kFiles> paths;
    std::array<platform::FileSnapshot, kFiles> snapshots;
    // Counts every fresh read; taken modulo kFiles it picks the slot to overwrite, the one filled
    // longest ago.
    std::size_t next = 0;
};
platform::Lasting<SearchedFiles> searchedFiles;

// A slot is reused only when its path matches, its read succeeded and its stamp equals a fresh
// stat of the file; otherwise the file is read again into the next slot. A missing file is never
// served from the cache. The returned reference holds only until a later call overwrites that
// slot.
const platform::FileSnapshot &snapshotOf(const std::string &path)
{
    SearchedFiles &files = *searchedFiles;
    platform::FileStamp stamp;
    const bool exists = platform::statFile(path, &stamp);
    for (std::size_t i = 0; i < SearchedFiles::kFiles; ++i)
        if (exists && files.paths[i] == path && files.snapshots[i].read && files.snapshots[i].stamp == stamp)
            return files.snapshots[i];
    const std::size_t slot = files.next++ % SearchedFiles::kFiles;
    files.paths[slot] = path;
    files.snapshots[slot] = platform::readSnapshot(path);
    return files.snapshots[slot];
}

// Entry bytes for `length` characters; 0 when out of range.
uint32_t entryBytesOf(int32_t length, bool wide)
{
    // Example: 70 wide characters need 140 bytes, 110 narrow ones need 110. The first test also
    // keeps the product small; doubling past kMaxEntryBytes gives 0.
    if (length <= 0 || length > kMaxEntryBytes)
        return 0;
    const int64_t bytes = static_cast<int64_t>(length) * (wide ? 2 : 1);
    return bytes > kMaxEntryBytes ? 0 : static_cast<uint32_t>(bytes);
}

// XOR with the key bytes; applying it twice gives the original.
void scramble(unsigned char *entry, uint32_t bytes)
{
    // j counts from the entry's own first byte, so every entry is scrambled alike wherever it lies
    // in the file.
    for (uint32_t j = 0; j < bytes; ++j)
        entry[j] ^= (j % 2 == 0) ? kKeyEven : kKeyOdd;
}

bool readEntry(const platform::BinaryFile &file, const Layout &layout, int64_t index, unsigned char *out)
{
    // out must hold layout.entryBytes bytes; a short read also gives false.
    if (layout.shape != Shape::Valid || index < 0 || index >= layout.count)
        return false;
    if (!file.read(kHeadSize + static_cast<uint64_t>(index) * layout.entryBytes, out, layout.entryBytes))
        return false;
    scramble(out, layout.entryBytes);
    return true;
}

std::string lockPath(const std::string &file)
{
    // Every index file in one folder shares this single lock.
    return platform::folderOf(file) + "/" + kLockName;
}

// The whole content of `file` for a rewrite: its header and entries as
// they are, or a fresh header when it is missing or shorter than one.
// False when it is not an index of such entries. The caller holds the
// folder's lock.
bool loadForRewrite(const std::string &file, uint32_t entryBytes, bool wide, std::string &content, Layout &layout)
{
    {
        // The inner scope closes the file before it is read whole and later replaced.
        platform::BinaryFile current(file);
        layout = inspect(current, entryBytes, wide);
    }
    // A file of another width or entry size is left as it is, never rewritten with entries of the
    // wrong size.
    if (layout.shape == Shape::BrokenHead || layout.shape == Shape::OtherEntries)
        return false;
    if (layout.shape == Shape::Valid) {
        content = platform::readWholeFile(file);
        // The file may not have changed under the lock; check it again as read.
        return content.size() == kHeadSize + static_cast<uint64_t>(layout.count) * entryBytes;
    }
    // Missing or Short: whatever bytes a short file held are dropped for a fresh header with no
    // entries.
    content.assign(kHeadSize, '\0');
    auto *head = reinterpret_cast<unsigned char *>(content.data());
    std::memcpy(head + at::kMagic, kMagic, sizeof kMagic);
    store32(head + at::kHeadSize, kHeadSize);
    head[at::kWide] = wide ? 1 : 0;
    // A new file's ch flag comes from state.raditCh, which the last search or C06_GetDbheader set
    // from a header.
    head[at::kCh] = state.raditCh ? 1 : 0;
    store32(head + at::kEntryLength, entryBytes);
    layout.ch = state.raditCh;
    layout.count = 0;
    return true;
}

// Replaces `file` with `content` whole, after removing what a killed
// rewrite left beside it. The caller holds the folder's lock.
bool store(const std::string &file, const std::string &content)
{
    // Every plain file of the folder whose name starts with the replacement prefix is deleted
    // first; the empty suffix matches nothing.
    removeLeftovers(platform::folderOf(file), platform::kReplacementPrefix, {});
    platform::ReplacementFile replacement(file);
    return replacement.valid() && replacement.write(content.data(), content.size()) && replacement.commit();
}

// Rewrites `file` with `entry` inserted before `index`, or (entry null) with
// entry `index` removed. The caller holds the folder's lock.
bool rewrite(const std::string &file, uint32_t entryBytes, bool wide, int64_t index, const unsigned char *entry)
{
    std::string content;
    Layout layout;
    if (!loadForRewrite(file, entryBytes, wide, content, layout))
        return false;
    // Example: with 3 entries, index 3 on insert gives the offset of the file's end, so the entry
    // is appended; on removal index 3 is refused.
    const std::size_t offset = kHeadSize + static_cast<std::size_t>(index) * entryBytes;
    if (entry) {
        if (index > layout.count)
            return false;
        // The file stores entries scrambled, so the caller's plain entry is copied and scrambled
        // before it is inserted.
        std::string scrambled(reinterpret_cast<const char *>(entry), entryBytes);
        scramble(reinterpret_cast<unsigned char *>(scrambled.data()), entryBytes);
        content.insert(offset, scrambled);
    } else {
        if (index >= layout.count)
            return false;
        content.erase(offset, entryBytes);
    }
    return store(file, content);
}

// The binary search of an index file, on its content as last read.
int32_t binarySearch(const std::string &path, const void *key, int32_t length, int32_t start, bool wide)
{
    // Returns -(i + 1) when entry i equals the key, and i + 1 when the key belongs before entry i
    // (count + 1 after the last). Returns kEmptyPosition for an unreadable, missing, short or
    // empty file, and 0 for a bad length or a file of other entries.
    const uint32_t bytes = entryBytesOf(length, wide);
    if (bytes == 0)
        return 0;
    const platform::FileSnapshot &file = snapshotOf(path);
    if (!file.read)
        return kEmptyPosition;
    const auto *content = reinterpret_cast<const unsigned char *>(file.content.data());
    const Layout layout =
        inspectHead(file.content.size(), file.content.size() >= 32 ? content : nullptr, bytes, wide);
    if (layout.shape == Shape::Missing || layout.shape == Shape::Short ||
        (layout.shape == Shape::Valid && layout.count == 0))
        return kEmptyPosition;
    if (layout.shape != Shape::Valid)
        return 0;
    // As in C06_GetDbheader, the searched file's ch flag becomes the current one.
    state.raditCh = layout.ch;
    state.raditChEnabled = false;
    // p is the largest power of two not above count; the search starts at index p - 1 and halves
    // its step on each turn.
    int64_t p = 1;
    while (p * 2 <= layout.count)
        p *= 2;
    int64_t h = p - 1;
    int64_t step = p / 2;
    unsigned char entry[kMaxEntryBytes + 1];
    for (;;) {
        int32_t r = -2;  // an entry that cannot be read counts as larger than the key
        if (h >= 0 && h < layout.count) {
            std::memcpy(entry, content + kHeadSize + static_cast<uint64_t>(h) * layout.entryBytes, layout.entryBytes);
            scramble(entry, layout.entryBytes);
            r = C06_StringWideSort(key, entry, length, start, wide);
        }
        // Once step is 0, a smaller key stays at h and a larger one moves to h + 1, so the
        // returned h + 1 is the 1-based insertion point. Example, 5 entries and a key above all: h
        // is checked at 3, at 5 (out of range, so it counts as larger) and at 4, then moves to 5,
        // and 6 is returned.
        if (step > 0 || r < 0) {
            if (r > 0)
                h += step;
            else if (r < 0)
                h -= step;
        } else if (r > 0) {
            h += 1;
        }
        // Example, a key equal to entry 1 of 5: h is checked at 3, then at 1, and -2 is returned.
        if (r == 0)
            return static_cast<int32_t>(-(h + 1));
        if (step == 0)
            return static_cast<int32_t>(h + 1);
        step /= 2;
    }
}

}  // namespace

void removeLeftovers(const std::string &folder, std::string_view prefix, std::string_view suffix)
{
    auto entries = platform::folderEntries(folder);
    if (!entries)
        return;
    for (const auto &entry : *entries) {
        const std::string_view name = entry.name;
        // A name matches a non-empty prefix, or a non-empty suffix when the name is longer than
        // it, so a file named just the suffix stays. Folders are kept, and an unreadable folder
        // removes nothing.
        const bool leftover = (!prefix.empty() && name.starts_with(prefix)) ||
                              (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix));
        if (!entry.folder && leftover)
            platform::removeFile(folder + "/" + entry.name);
    }
}

std::string indexLockPath(const std::string &file)
{
    return lockPath(file);
}

int insertSortedUnderLock(const std::string &file, const void *entry, int32_t length, int32_t start, bool wide)
{
    // Returns 2 and writes nothing when an equal entry exists, 1 after inserting, and 0 on bad
    // input or failure. Example: a search result of 4 inserts before index 3; kEmptyPosition
    // inserts at 0.
    const uint32_t bytes = entryBytesOf(length, wide);
    if (bytes == 0 || !entry)
        return 0;
    const int32_t position = binarySearch(file, entry, length, start, wide);
    if (position < 0)
        return 2;
    if (position == 0)
        return 0;
    const int64_t index = position == kEmptyPosition ? 0 : position - 1;
    return rewrite(file, bytes, wide, index, static_cast<const unsigned char *>(entry)) ? 1 : 0;
}

int insertSortedIfMissing(const std::string &file, const void *entry, int32_t length, int32_t start, bool wide)
{
    if (entryBytesOf(length, wide) == 0 || !entry)
        return 0;
    platform::RecordLock lock(lockPath(file));
    // Without the lock nothing is searched or written.
    if (!lock.held())
        return 0;
    return insertSortedUnderLock(file, entry, length, start, wide);
}

std::optional<IndexEntries> readIndexEntries(const std::string &file, int32_t length, bool wide)
{
    const uint32_t bytes = entryBytesOf(length, wide);
    if (bytes == 0)
        return std::nullopt;
    std::string content;
    Layout layout;
    // Through loadForRewrite, a missing or short file gives no entries and the ch flag of
    // state.raditCh. A file read whole is checked against its length, so the substrings below stay
    // in range.
    if (!loadForRewrite(file, bytes, wide, content, layout))
        return std::nullopt;
    IndexEntries result;
    result.ch = layout.ch;
    for (int64_t i = 0; i < layout.count; ++i) {
        std::string entry = content.substr(kHeadSize + static_cast<std::size_t>(i) * bytes, bytes);
        scramble(reinterpret_cast<unsigned char *>(entry.data()), bytes);
        result.entries.push_back(std::move(entry));
    }
    return result;
}

bool writeIndexEntries(const std::string &file, int32_t length, bool wide, const std::vector<std::string> &entries)
{
    const uint32_t bytes = entryBytesOf(length, wide);
    std::string content;
    Layout layout;
    if (bytes == 0 || !loadForRewrite(file, bytes, wide, content, layout))
        return false;
    // The header read or made by loadForRewrite is kept, with its ch flag; only the entries after
    // it are replaced.
    content.resize(kHeadSize);
    // Each entry is copied, so the caller's vector stays plain. An entry of the wrong size stops
    // the write before anything is stored.
    for (std::string entry : entries) {
        if (entry.size() != bytes)
            return false;
        scramble(reinterpret_cast<unsigned char *>(entry.data()), bytes);
        content += entry;
    }
    return store(file, content);
}

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API TavroBool C06_GetDbheader(const char *file)
{
    // The last path given is kept, and a null file checks it again. A path of 300 bytes or more is
    // refused and leaves the kept one in place.
    static char last[300];
    if (file) {
        const std::size_t length = std::strlen(file);
        if (length >= sizeof last)
            return 0;
        std::memcpy(last, file, length + 1);
    }
    if (!last[0])
        return 0;
    platform::BinaryFile current(last);
    unsigned char head[32];
    if (!current.isOpen() || current.size() < static_cast<uint64_t>(kHeadSize) || !current.read(0, head, sizeof head) ||
        !headValid(head))
        return 0;
    state.raditCh = head[at::kCh] == 1;
    state.raditChEnabled = false;
    return 1;
}

TAVRO_API int32_t C06_GetDbSeznamHeadLen(void)
{
    return kHeadSize;
}

TAVRO_API int32_t C06_GetPocetPolozek(const char *file, int32_t length, TavroBool wide)
{
    if (!file)
        return 0;
    // Returns the entry count, 0 for a missing or short file, -1 for a broken header, and -2 for
    // other entries or a bad length. With a bad length the file's own entry size is taken, so even
    // a well-formed file gives -2.
    const uint32_t bytes = entryBytesOf(length, wide & 1);
    platform::BinaryFile current(file);
    const Layout layout = inspect(current, bytes, wide & 1);
    switch (layout.shape) {
    case Shape::Missing:
    case Shape::Short:
        return 0;
    case Shape::BrokenHead:
        return -1;
    case Shape::OtherEntries:
        return -2;
    case Shape::Valid:
        return bytes == 0 ? -2 : static_cast<int32_t>(layout.count);
    }
    return 0;
}

TAVRO_API const void *C06_NactiPolozku(const char *file, int32_t index, int32_t length, TavroBool wide)
{
    // One static buffer serves every call, so a result holds only until the next call. The two
    // extra bytes leave room for the zeros after an entry of kMaxEntryBytes.
    static unsigned char buffer[kMaxEntryBytes + 3];
    const uint32_t bytes = entryBytesOf(length, wide & 1);
    if (!file || bytes == 0)
        return nullptr;
    platform::BinaryFile current(file);
    const Layout layout = inspect(current, bytes, wide & 1);
    if (!readEntry(current, layout, index, buffer))
        return nullptr;
    // Two zero bytes end the entry as either a narrow or a wide string.
    buffer[bytes] = buffer[bytes + 1] = 0;
    return buffer;
}

TAVRO_API int32_t C06_VlozPolozku(const char *file, int32_t index, const void *entry, int32_t length, TavroBool wide)
{
    // kEmptyPosition, the search result for an empty file, stands for index 0 here. Otherwise
    // index is 0-based and may equal the count, which appends.
    if (index == kEmptyPosition)
        index = 0;
    const uint32_t bytes = entryBytesOf(length, wide & 1);
    if (!file || !*file || !entry || bytes == 0 || index < 0 || index > 2147483645)
        return 0;
    platform::RecordLock lock(lockPath(file));
    if (!lock.held())
        return 0;
    // A wide entry goes first to insertIntoPatientIndex. When that returns a value the work is
    // done there; otherwise the plain rewrite follows.
    if (wide & 1) {
        const std::string_view bytesOfEntry(static_cast<const char *>(entry), bytes);
        if (const std::optional<bool> done = insertIntoPatientIndex(file, index, bytesOfEntry))
            return *done ? 1 : 0;
    }
    return rewrite(file, bytes, wide & 1, index, static_cast<const unsigned char *>(entry)) ? 1 : 0;
}

TAVRO_API int32_t C06_ZrusPolozku(const char *file, int32_t index, int32_t length, TavroBool wide)
{
    if (index == kEmptyPosition)
        index = 0;
    const uint32_t bytes = entryBytesOf(length, wide & 1);
    if (!file || !*file || bytes == 0 || index < 0 || index > 2147483645)
        return 0;
    platform::RecordLock lock(lockPath(file));
    if (!lock.held() || !platform::fileStatus(file).isFile())
        return 0;
    if (wide & 1)
        if (const std::optional<bool> done = removeFromPatientIndex(file, index, bytes))
            return *done ? 1 : 0;
    return rewrite(file, bytes, wide & 1, index, nullptr) ? 1 : 0;
}

TAVRO_API int32_t C06_PoradiPolozkyPlus1(const char *file, const void *key, int32_t length, int32_t start,
                                        TavroBool wide)
{
    if (!file || !key)
        return 0;
    return binarySearch(file, key, length, start, wide & 1);
}

TAVRO_API int32_t C06_PoradiPolozky(const char *file, const void *key, int32_t length, int32_t start, TavroBool wide)
{
    const int32_t position = C06_PoradiPolozkyPlus1(file, key, length, start, wide);
    // Gives the 0-based index of the match or of the insertion point, and which of the two it is
    // gets lost. Example: -3 and 3 both give 2.
    return (position < 0 ? -position : position) - 1;
}

// Scans from the first entry and stops at the first one above the key, relying on ascending order.
// Unlike the binary search, a match gives i + 1 and a miss gives -(i + 1): for entries A, C, E the
// key C gives 2 and D gives -3. A key below the first entry, a key above all entries and a bad
// argument all give -1.
TAVRO_API int32_t C06_HledejPolozkuLin(const char *file, const void *key, int32_t length, int32_t start,
                                      TavroBool wide)
{
    const uint32_t bytes = entryBytesOf(length, wide & 1);
    if (!file || !key || bytes == 0)
        return -1;
    platform::BinaryFile current(file);
    const Layout layout = inspect(current, bytes, wide & 1);
    unsigned char entry[kMaxEntryBytes + 1];
    for (int64_t i = 0; readEntry(current, layout, i, entry); ++i) {
        const int32_t r = C06_StringWideSort(key, entry, length, start, wide & 1);
        if (r == 0)
            return static_cast<int32_t>(i + 1);
        if (r < 0)
            return static_cast<int32_t>(-(i + 1));
    }
    return -1;
}
