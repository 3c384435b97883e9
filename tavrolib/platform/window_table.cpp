/*
 * Keeps the session's window list in one shared file, and every operation reads, changes and
 * rewrites that file whole under an exclusive lock. Each public WindowTable method opens a
 * Session. The Session locks the file, parses it into Contents, drops the entries of ended
 * processes and saves at once if any went. The method then edits the Contents and calls save,
 * which serialises everything and truncates the file to the new length. Handles come from a
 * counter kept in the header, and order stamps come from a second counter that is renumbered when
 * it runs out.
 */
#include "platform/window_table.h"

#include "platform/system_text.h"

#include "platform/binary_file.h"
#include "platform/file_lock.h"
#include "platform/process.h"
#include "platform/put_bytes.h"
#include "platform/read_file.h"
#include "platform/replacement_file.h"
#include "platform/wait.h"
#include "platform/window_paths.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// File layout, little-endian:
//   header  0 "TWT1", 4 reserved, 8 next handle, 12 next order stamp
//   records of 800 bytes from offset 16:
//     0 handle, 4 process, 8 thread, 12 parent, 16 state, 20 order,
//     24 process start time (64 bits), 32 class length (8 bits),
//     33 class (255 bytes), 288 title length (16 bits), 290 title (510 bytes)
constexpr char kMagic[4] = {'T', 'W', 'T', '1'};
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kRecordSize = 800;
constexpr std::size_t kClassAt = 32;
constexpr std::size_t kTitleAt = 288;
// Handles below this are never given out, and parse raises a stored counter below it, such as 0,
// back up to it.
constexpr WindowHandle kFirstHandle = 0x100;
// The lock is tried without blocking every millisecond for up to two seconds, so a stuck holder
// costs a caller at most that long.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockStep = std::chrono::milliseconds(1);
// Checks the layout: the class at 32 with its length byte gives 32 + 1 + 255 = 288, and the title
// at 288 gives 288 + 2 + 510 = 800, the record size.
static_assert(kClassAt + 1 + WindowTable::kMaxClassName == kTitleAt);
static_assert(kTitleAt + 2 + WindowTable::kMaxTitle == kRecordSize);

// The whole file in memory: the two header counters and the entries in file order.
struct Contents {
    WindowHandle nextHandle = kFirstHandle;
    uint32_t nextOrder = 1;
    std::vector<WindowInfo> windows;
};

// Reads one 800-byte record. The class length is a single byte, so it can never exceed the 255
// bytes reserved for the class, while the 16-bit title length must be checked against 510.
std::optional<WindowInfo> parseRecord(const uint8_t *r)
{
    Fields f(r, false);
    WindowInfo w;
    w.handle = f.u32(0);
    w.process = static_cast<pid_t>(f.u32(4));
    w.thread = static_cast<pid_t>(f.u32(8));
    w.parent = f.u32(12);
    w.state = f.u32(16);
    w.order = f.u32(20);
    w.processStart = f.u64(24);
    std::size_t classLength = r[kClassAt];
    std::size_t titleLength = f.u16(kTitleAt);
    // Handle 0 or a process id of 0 or less marks a record as no window, so a zero-filled record
    // is rejected.
    if (w.handle == 0 || w.process <= 0 || titleLength > WindowTable::kMaxTitle)
        return std::nullopt;
    w.className.assign(reinterpret_cast<const char *>(r + kClassAt + 1), classLength);
    w.title.assign(reinterpret_cast<const char *>(r + kTitleAt + 2), titleLength);
    return w;
}

// A file that is not a table (empty, foreign or torn at its start) reads as
// an empty table; a record torn at the end, a record that breaks the layout
// and a repeated handle are dropped.
Contents parse(const std::string &data)
{
    Contents c;
    if (data.size() < kHeaderSize || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
        return c;
    auto bytes = reinterpret_cast<const uint8_t *>(data.data());
    Fields header(bytes, false);
    c.nextHandle = std::max(header.u32(8), kFirstHandle);
    // The order counter is taken as stored; stampTop handles 0 or the maximum when a stamp is next
    // needed.
    c.nextOrder = header.u32(12);
    std::set<WindowHandle> seen;
    // Only whole records are read: with 16 + 2 × 800 + 300 bytes, the loop reads two records and
    // ignores the 300 trailing bytes.
    for (std::size_t at = kHeaderSize; at + kRecordSize <= data.size(); at += kRecordSize) {
        auto w = parseRecord(bytes + at);
        // The first record with a given handle wins, and valid records past kCapacity (512) are
        // dropped.
        if (w && seen.insert(w->handle).second && c.windows.size() < WindowTable::kCapacity)
            c.windows.push_back(std::move(*w));
    }
    return c;
}

std::string serialise(const Contents &c)
{
    // The buffer is exactly the header plus 800 bytes per entry and is zero-filled, so the unused
    // tail of each class and title field is written as zeros.
    std::string data(kHeaderSize + c.windows.size() * kRecordSize, '\0');
    auto bytes = reinterpret_cast<uint8_t *>(data.data());
    std::memcpy(bytes, kMagic, sizeof kMagic);
    putLittleEndian(bytes, 8, c.nextHandle, 4);
    putLittleEndian(bytes, 12, c.nextOrder, 4);
    uint8_t *r = bytes + kHeaderSize;
    for (const WindowInfo &w : c.windows) {
        putLittleEndian(r, 0, w.handle, 4);
        putLittleEndian(r, 4, static_cast<uint32_t>(w.process), 4);
        putLittleEndian(r, 8, static_cast<uint32_t>(w.thread), 4);
        putLittleEndian(r, 12, w.parent, 4);
        putLittleEndian(r, 16, w.state, 4);
        putLittleEndian(r, 20, w.order, 4);
        putLittleEndian(r, 24, w.processStart, 8);
        // The single length byte relies on the class name being at most 255 bytes, which cutTexts
        // ensures in add and update.
        r[kClassAt] = static_cast<uint8_t>(w.className.size());
        std::memcpy(r + kClassAt + 1, w.className.data(), w.className.size());
        putLittleEndian(r, kTitleAt, w.title.size(), 2);
        std::memcpy(r + kTitleAt + 2, w.title.data(), w.title.size());
        r += kRecordSize;
    }
    return data;
}

// Truncates by byte count so the class and title fit their record fields.
void cutTexts(WindowInfo &w)
{
    if (w.className.size() > WindowTable::kMaxClassName)
        w.className.resize(WindowTable::kMaxClassName);
    if (w.title.size() > WindowTable::kMaxTitle)
        w.title.resize(WindowTable::kMaxTitle);
}

// Gives `w` the next order stamp. When the stamps run out, the entries are
// renumbered from 1 in their present order.
void stampTop(Contents &c, WindowInfo &w)
{
    // A counter of 0 or UINT32_MAX triggers renumbering: entries with orders 7, 2 and 900 become
    // 2, 1 and 3, nextOrder becomes 4, and w then gets 4.
    if (c.nextOrder == 0 || c.nextOrder == UINT32_MAX) {
        std::vector<WindowInfo *> byOrder;
        for (WindowInfo &e : c.windows)
            byOrder.push_back(&e);
        std::sort(byOrder.begin(), byOrder.end(), [](auto *a, auto *b) { return a->order < b->order; });
        c.nextOrder = 1;
        for (WindowInfo *e : byOrder)
            e->order = c.nextOrder++;
    }
    w.order = c.nextOrder++;
}

// One locked use of the table: read (dropping dead entries), change, save.
class Session {
public:
    // Without a folder or the lock, the descriptor stays invalid and the session is unusable;
    // every caller checks usable before touching the contents.
    explicit Session(const std::string &folder) : folder_(folder)
    {
        if (!folder.empty())
            fd_ = openLockFile(windowTablePath(folder));
        // Every use of the table is short; a holder that does not let go
        // (a stopped process) makes the table unusable, not the caller hang.
        if (fd_.valid() && !waitUntil([&] { return lockFd(fd_.get(), LOCK_EX | LOCK_NB); }, kLockWait, kLockStep))
            fd_.reset();
        // ok is set only by a successful read, so a failed lock or read leaves the session
        // unusable.
        bool ok = false;
        if (fd_.valid())
            contents_ = parse(readAll(fd_.get(), &ok));
        usable_ = ok;
        // Dropped entries are written back at once, so even list and find clear them from the
        // file; a failing save makes the session unusable.
        if (usable_ && dropDeadEntries())
            usable_ = save();
    }

    bool usable() const { return usable_; }
    Contents &contents() { return contents_; }

    // Linear search. The pointer stays valid only until windows changes size, because push_back in
    // add can reallocate.
    WindowInfo *entry(WindowHandle handle)
    {
        auto it = std::find_if(contents_.windows.begin(), contents_.windows.end(),
                               [&](const WindowInfo &w) { return w.handle == handle; });
        return it == contents_.windows.end() ? nullptr : &*it;
    }

    // Writes from offset 0, then truncates to the new length, so a table that shrank leaves no old
    // records after its last one.
    bool save()
    {
        std::string data = serialise(contents_);
        return writeAllAt(fd_.get(), data.data(), data.size(), 0) &&
               ::ftruncate(fd_.get(), static_cast<off_t>(data.size())) == 0;
    }

private:
    // Drops the entries of processes that have ended; true when any went.
    bool dropDeadEntries()
    {
        // Each process is looked up once, and its current start time is cached. Every entry whose
        // recorded start differs is erased, because its process ended or its id was reused.
        std::map<pid_t, uint64_t> startTimes;
        std::set<pid_t> dead;
        std::erase_if(contents_.windows, [&](const WindowInfo &w) {
            auto [it, fresh] = startTimes.try_emplace(w.process, 0);
            if (fresh)
                it->second = processStartTime(w.process);
            if (it->second == w.processStart)
                return false;
            dead.insert(w.process);
            return true;
        });
        // Each dropped process also loses its message socket in the runtime folder.
        for (pid_t process : dead)
            ::unlink(onSystem(messageSocketPath(folder_, process)));
        return !dead.empty();
    }

    std::string folder_;
    UniqueFd fd_;
    Contents contents_;
    bool usable_ = false;
};

// Changes the entry of `handle` with `edit` and saves the table.
TableError editEntry(const std::string &folder, WindowHandle handle,
                     const std::function<void(Contents &, WindowInfo &)> &edit)
{
    // Unusable covers both a table that could not be opened and a save that failed after the edit.
    Session s(folder);
    if (!s.usable())
        return TableError::Unusable;
    WindowInfo *w = s.entry(handle);
    if (!w)
        return TableError::NotFound;
    edit(s.contents(), *w);
    return s.save() ? TableError::None : TableError::Unusable;
}

}  // namespace

WindowTable::WindowTable(const std::string &folder) : folder_(folder) {}

TableError WindowTable::add(WindowInfo &window)
{
    Session s(folder_);
    if (!s.usable())
        return TableError::Unusable;
    Contents &c = s.contents();
    // The capacity check comes after dead entries were dropped, so ended processes free places
    // first.
    if (c.windows.size() >= kCapacity)
        return TableError::Full;
    // Handles are not given out again while the counter goes round once.
    WindowHandle handle = c.nextHandle;
    // Skips handles in use and, after the counter wraps past UINT32_MAX to 0, everything below
    // 0x100. For example, nextHandle 0x100 with 0x100 and 0x101 taken yields 0x102. At most 512
    // entries exist, so the loop ends.
    while (handle < kFirstHandle || s.entry(handle))
        handle = handle < kFirstHandle ? kFirstHandle : handle + 1;
    // This may wrap to 0; parse raises it to 0x100 on the next read.
    c.nextHandle = handle + 1;
    window.handle = handle;
    // The caller's window is changed in place, so the truncated texts, handle and order are
    // visible to it on return; the table stores a copy.
    cutTexts(window);
    stampTop(c, window);
    c.windows.push_back(window);
    return s.save() ? TableError::None : TableError::Unusable;
}

TableError WindowTable::remove(WindowHandle handle)
{
    Session s(folder_);
    if (!s.usable())
        return TableError::Unusable;
    // erase_if returns the number removed, so 0 means the handle was not there.
    if (!std::erase_if(s.contents().windows, [&](const WindowInfo &w) { return w.handle == handle; }))
        return TableError::NotFound;
    return s.save() ? TableError::None : TableError::Unusable;
}

TableError WindowTable::update(WindowHandle handle, const std::function<void(WindowInfo &)> &change)
{
    return editEntry(folder_, handle, [&](Contents &, WindowInfo &w) {
        // The change works on a copy, and handle, process, start time and order are copied back.
        // Only thread, parent, state, class and title can change.
        WindowInfo changed = w;
        change(changed);
        cutTexts(changed);
        changed.handle = w.handle;
        changed.process = w.process;
        changed.processStart = w.processStart;
        changed.order = w.order;
        w = std::move(changed);
    });
}

TableError WindowTable::raise(WindowHandle handle)
{
    // stampTop matches the edit signature, so raising just gives the entry the next order stamp.
    return editEntry(folder_, handle, stampTop);
}

std::vector<WindowInfo> WindowTable::list()
{
    Session s(folder_);
    if (!s.usable())
        return {};
    // The entries are moved out of the session, which is not saved again, then sorted largest
    // order first.
    std::vector<WindowInfo> windows = std::move(s.contents().windows);
    std::sort(windows.begin(), windows.end(), [](const auto &a, const auto &b) { return a.order > b.order; });
    return windows;
}

std::optional<WindowInfo> WindowTable::find(WindowHandle handle)
{
    Session s(folder_);
    // An unusable table reads as no window.
    WindowInfo *w = s.usable() ? s.entry(handle) : nullptr;
    return w ? std::optional<WindowInfo>(std::move(*w)) : std::nullopt;
}

}  // namespace tavro::platform
