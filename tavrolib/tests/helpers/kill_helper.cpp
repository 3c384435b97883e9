// A writer of the record database that dies at an exact point:
//   tavro_kill_helper DBPATH KIND N OPERATION SURNAME [SHARED]
// KIND is "rename" (rename, renameat, renameat2), "write" (write, pwrite)
// or "unlink" (unlink, unlinkat); the Nth such call of the operation raises
// SIGKILL instead of running (N 0: none does). KIND + "+cut" makes the kill
// a power cut: first every file in DBPATH that the operation wrote since
// its last flush (fsync, fdatasync) gets back the content it had then, as
// the disk would have it; names (renames, removals) stay as they are.
// OPERATION:
//   "insert"   puts the patient SURNAME into the database
//   "save"     saves the record of SURNAME (16 KiB of its initial) at one
//              date-time, so a second save replaces the first
//   "relabel"  saves that record again under the letter B (another file
//              name) with other data (16 KiB of the initial's lower case)
//   "direct"   puts SURNAME into the identifier index and then the name
//              index through C06_PoradiPolozky and C06_VlozPolozku, one
//              call per index, as the database program does
// SHARED names the program's shared folder, where the sort table is found
// when the database folder has none. Prints "done" when the operation
// succeeded, "failed" when it returned a failure. The calls of the library reach this program's definitions first.
#include "tavrolib/c00_frame.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c06_records.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

enum class Kind { None, Rename, Write, Unlink };
Kind armedKind = Kind::None;
long countdown = 0;
bool powerCut = false;
std::string database;  // DBPATH as the system resolves it, ending in '/'

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using PwriteFunction = ssize_t (*)(int, const void *, size_t, off_t);
using TruncateFunction = int (*)(int, off_t);

PwriteFunction realPwrite()
{
    static auto real = next<PwriteFunction>("pwrite");
    return real;
}

TruncateFunction realFtruncate()
{
    static auto real = next<TruncateFunction>("ftruncate");
    return real;
}

// ---- What a power cut takes back ----------------------------------------

// A file of the database written since its last flush: its content then.
struct Unflushed {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::string flushed;
};
// Made on first use and never destroyed: the library opens and closes
// files before this program's objects are made and after they are gone.
struct Unflusheds {
    std::map<int, Unflushed> open;  // by descriptor
    std::vector<Unflushed> closed;
};
Unflusheds &unflushed()
{
    static auto *files = new Unflusheds;
    return *files;
}

std::string pathOf(int fd)
{
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Before `fd` is written or cut: the first change since its last flush
// keeps the content the disk still has.
void aboutToChange(int fd)
{
    if (!powerCut || unflushed().open.count(fd))
        return;
    struct stat st {};
    const std::string path = pathOf(fd);
    if (path.compare(0, database.size(), database) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    Unflushed file{path, st.st_dev, st.st_ino, std::string(static_cast<std::size_t>(st.st_size), '\0')};
    const ssize_t n = ::pread(fd, file.flushed.data(), file.flushed.size(), 0);
    file.flushed.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    unflushed().open.emplace(fd, std::move(file));
}

void putBack(int fd, const std::string &content)
{
    realFtruncate()(fd, 0);
    realPwrite()(fd, content.data(), content.size(), 0);
}

// The power goes: every unflushed file gets its flushed content back.
void cutPower()
{
    for (const auto &[fd, file] : unflushed().open)
        putBack(fd, file.flushed);
    for (const Unflushed &file : unflushed().closed) {
        const int fd = ::open(file.path.c_str(), O_WRONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == file.device && st.st_ino == file.inode)
            putBack(fd, file.flushed);
        if (fd >= 0)
            ::close(fd);
    }
}

void reach(Kind kind)
{
    if (kind != armedKind || --countdown != 0)
        return;
    if (powerCut)
        cutPower();
    std::raise(SIGKILL);
}

}  // namespace

extern "C" {

int rename(const char *from, const char *to)
{
    static auto real = next<int (*)(const char *, const char *)>("rename");
    reach(Kind::Rename);
    return real(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    reach(Kind::Rename);
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static auto real = next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    reach(Kind::Rename);
    return real(fromFolder, from, toFolder, to, flags);
}

int unlink(const char *path)
{
    static auto real = next<int (*)(const char *)>("unlink");
    reach(Kind::Unlink);
    return real(path);
}

int unlinkat(int folder, const char *path, int flags)
{
    static auto real = next<int (*)(int, const char *, int)>("unlinkat");
    reach(Kind::Unlink);
    return real(folder, path, flags);
}

ssize_t write(int fd, const void *data, size_t size)
{
    static auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    reach(Kind::Write);
    aboutToChange(fd);
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    reach(Kind::Write);
    aboutToChange(fd);
    return realPwrite()(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    static auto real = next<PwriteFunction>("pwrite64");
    reach(Kind::Write);
    aboutToChange(fd);
    return real(fd, data, size, offset);
}

int ftruncate(int fd, off_t length)
{
    aboutToChange(fd);
    return realFtruncate()(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    static auto real = next<TruncateFunction>("ftruncate64");
    aboutToChange(fd);
    return real(fd, length);
}

int fsync(int fd)
{
    static auto real = next<int (*)(int)>("fsync");
    const int result = real(fd);
    if (result == 0 && powerCut)
        unflushed().open.erase(fd);
    return result;
}

int fdatasync(int fd)
{
    static auto real = next<int (*)(int)>("fdatasync");
    const int result = real(fd);
    if (result == 0 && powerCut)
        unflushed().open.erase(fd);
    return result;
}

int close(int fd)
{
    static auto real = next<int (*)(int)>("close");
    if (powerCut) {
        Unflusheds &files = unflushed();
        const auto open = files.open.find(fd);
        if (open != files.open.end()) {
            files.closed.push_back(std::move(open->second));
            files.open.erase(open);
        }
    }
    return real(fd);
}

}  // extern "C"

namespace {

// The current patient into the identifier index and then the name index,
// each by a search and a direct insert.
bool insertDirectly()
{
    const char16_t *text = C06_CreatePacIdItemWideText();
    if (!text || !C06_OpenWideSortTable(0, 0))
        return false;
    const std::u16string entry = text;
    for (const auto &[kind, start] : {std::pair{'i', 50}, std::pair{'p', 0}}) {
        char file[300];
        if (!C06_GetDbIndexFileName(0, kind, file, sizeof file))
            return false;
        const int32_t position = C06_PoradiPolozkyPlus1(file, entry.data(), 70, start, 1);
        if (position < 0)
            continue;
        const int32_t index = position == C06_NOT_IN_EMPTY ? 0 : position - 1;
        if (position == 0 || C06_VlozPolozku(file, index, entry.data(), 70, 1) != 1)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 6 && argc != 7)
        return 2;
    const std::string kind = argv[2], operation = argv[4];
    C00_ApplicationMode(1);
    if (argc == 7)
        C04_SetSharedPath(argv[6], 0);
    if (C03_HlavickaOpen(6, 0, 0) != 1 || C06_SetDbPath(0, argv[1]) == 0)
        return 3;
    // The folder as /proc names the files in it (made by the operation when missing).
    char resolved[PATH_MAX];
    database = ::realpath(argv[1], resolved) ? resolved : argv[1];
    while (database.size() > 1 && database.back() == '/')
        database.pop_back();
    database += '/';
    const std::string surname = argv[5];
    C03_PutPacientJmenoRC(surname.c_str(), "Test", ("ID" + surname).c_str(), 0);
    C03_SetRecordTime(2026, 12, 13, 10, 0, 0, 0);
    const bool relabel = operation == "relabel";
    const std::string data(16384, static_cast<char>(relabel ? surname[0] | 0x20 : surname[0]));

    countdown = std::atol(argv[3]);
    powerCut = kind.ends_with("+cut");
    const std::string calls = powerCut ? kind.substr(0, kind.size() - 4) : kind;
    armedKind = countdown <= 0        ? Kind::None
                : calls == "rename"   ? Kind::Rename
                : calls == "unlink"   ? Kind::Unlink
                                      : Kind::Write;
    bool done = false;
    if (operation == "insert")
        done = C06_PacientDoBase(0) != 0;
    else if (operation == "save" || relabel)
        done = C06_SaveBufferToDataBase(0, data.data(), static_cast<int32_t>(data.size()), 0, relabel ? 'B' : 'A',
                                        "KILL", 0);
    else if (operation == "direct")
        done = insertDirectly();
    armedKind = Kind::None;
    powerCut = false;
    std::printf("%s\n", done ? "done" : "failed");
    std::fflush(stdout);
    C03_HlavickaClose();
    return done ? 0 : 1;
}
