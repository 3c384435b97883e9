// The other program of the record database tests, on the shared library:
//   tavro_records_helper DBPATH PREFIX COUNT
//     puts COUNT patients into the database at DBPATH, prints "done" (or
//     "failed N" at the first failure) and exits. Patient n is named PREFIX
//     and n in base 5 with the digits 0, 2, 4, 6, 8 (seven of them): with
//     bit 0 of every weight cleared, neighbouring digits would weigh the
//     same.
//   tavro_records_helper churn DBPATH START [STEPS]
//     from step START on, without end (or for STEPS steps): an even step saves the record of
//     the patient "Churn" (64 KiB of the byte step % 251), an odd step puts
//     the patient "K" + step (in even digits) into the database; prints
//     each step when it is done. The test kills it at a random moment.
//   tavro_records_helper lock FILE
//     locks FILE through the lock list, prints "locked" and waits for a
//     line before it ends.
#include "tavrolib/c00_frame.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string evenDigits(int n, int width)
{
    std::string digits(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0 && n > 0; --i, n /= 5)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + 2 * (n % 5));
    return digits;
}

void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool openDatabase(const char *path)
{
    C00_ApplicationMode(1);
    return C03_HlavickaOpen(6, 0, 0) == 1 && C06_SetDbPath(0, path) != 0;
}

int insertPatients(const char *path, const std::string &prefix, int count)
{
    if (!openDatabase(path))
        return 3;
    for (int n = 0; n < count; ++n) {
        const std::string name = prefix + evenDigits(n, 7);
        const std::string id = prefix + evenDigits(count - n, 9);
        C03_StrPutHlav(name.c_str(), 128);
        C03_StrPutHlav("Test", 190);
        C03_StrPutHlav(id.c_str(), 232);
        if (C06_PacientDoBase(0) == 0) {
            say("failed " + std::to_string(n));
            return 1;
        }
    }
    say("done");
    C03_HlavickaClose();
    return 0;
}

int churn(const char *path, int start, int steps)
{
    if (!openDatabase(path))
        return 3;
    std::vector<unsigned char> data(64 * 1024);
    for (int step = start; steps <= 0 || step < start + steps; ++step) {
        bool done = false;
        if (step % 2 == 0) {
            C03_PutPacientJmenoRC("Churn", "Record", "1", 0);
            C03_SetRecordTime(2026, 12, 13, 10, 0, 0, 0);
            std::memset(data.data(), step % 251, data.size());
            done = C06_SaveBufferToDataBase(0, data.data(), static_cast<int32_t>(data.size()), 0, 'A', "CHRN", 0);
        } else {
            const std::string name = "K" + evenDigits(step, 9);
            C03_PutPacientJmenoRC(name.c_str(), "Patient", "2", 0);
            done = C06_PacientDoBase(0) != 0;
        }
        if (!done) {
            say("failed " + std::to_string(step));
            return 1;
        }
        say(std::to_string(step));
    }
    C03_HlavickaClose();
    return 0;
}

int lockAndWait(const char *file)
{
    if (!C06_LockFile(file, 1, 1))
        return 1;
    say("locked");
    char line[16];
    return std::fgets(line, sizeof line, stdin) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "churn") == 0)
        return churn(argv[2], std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 0);
    if (argc == 3 && std::strcmp(argv[1], "lock") == 0)
        return lockAndWait(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "churn") != 0)
        return insertPatients(argv[1], argv[2], std::atoi(argv[3]));
    return 2;
}
