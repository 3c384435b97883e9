// A writer of the record database that dies at an exact point:
//   tavro_kill_helper DBPATH KIND N OPERATION SURNAME
// KIND is "rename" (rename, renameat, renameat2) or "write" (write, pwrite);
// the Nth such call of the operation raises SIGKILL instead of running (N 0:
// none does). OPERATION "insert" puts the patient SURNAME into the database,
// "save" saves the record of SURNAME (16 KiB) at one date-time, so a
// second save replaces the first.
// Prints "done" when the operation succeeded, "failed" when it returned a
// failure. The calls of the library reach this program's definitions first.
#include "tavrolib/c00_frame.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

enum class Kind { None, Rename, Write };
Kind armedKind = Kind::None;
long countdown = 0;

void reach(Kind kind)
{
    if (kind == armedKind && --countdown == 0)
        std::raise(SIGKILL);
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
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

ssize_t write(int fd, const void *data, size_t size)
{
    static auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    reach(Kind::Write);
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    static auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    reach(Kind::Write);
    return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    static auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    reach(Kind::Write);
    return real(fd, data, size, offset);
}

}  // extern "C"

int main(int argc, char **argv)
{
    if (argc != 6)
        return 2;
    const std::string kind = argv[2], operation = argv[4];
    C00_ApplicationMode(1);
    if (C03_HlavickaOpen(6, 0, 0) != 1 || C06_SetDbPath(0, argv[1]) == 0)
        return 3;
    const std::string surname = argv[5];
    C03_PutPacientJmenoRC(surname.c_str(), "Test", ("ID" + surname).c_str(), 0);
    C03_SetRecordTime(2026, 12, 13, 10, 0, 0, 0);
    const std::string data(16384, surname[0]);

    countdown = std::atol(argv[3]);
    armedKind = countdown <= 0 ? Kind::None : kind == "rename" ? Kind::Rename : Kind::Write;
    bool done = false;
    if (operation == "insert")
        done = C06_PacientDoBase(0) != 0;
    else if (operation == "save")
        done = C06_SaveBufferToDataBase(0, data.data(), static_cast<int32_t>(data.size()), 0, 'A', "KILL", 0);
    armedKind = Kind::None;
    std::printf("%s\n", done ? "done" : "failed");
    std::fflush(stdout);
    C03_HlavickaClose();
    return done ? 0 : 1;
}
