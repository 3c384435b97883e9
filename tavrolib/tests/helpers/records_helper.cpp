// The other program of the record database tests, on the shared library:
//   tavro_records_helper DBPATH PREFIX COUNT
// puts COUNT patients into the database at DBPATH, prints "done" (or
// "failed N" at the first failure) and exits. Patient n is named PREFIX and
// n in base 5 with the digits 0, 2, 4, 6, 8 (seven of them): with bit 0 of
// every weight cleared, neighbouring digits would weigh the same.
#include "tavrolib/c00_frame.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string evenDigits(int n, int width)
{
    std::string digits(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0 && n > 0; --i, n /= 5)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + 2 * (n % 5));
    return digits;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    C00_ApplicationMode(1);
    if (C03_HlavickaOpen(6, 0, 0) != 1 || C06_SetDbPath(0, argv[1]) == 0)
        return 3;
    const int count = std::atoi(argv[3]);
    for (int n = 0; n < count; ++n) {
        const std::string name = argv[2] + evenDigits(n, 7);
        const std::string id = argv[2] + evenDigits(count - n, 9);
        C03_StrPutHlav(name.c_str(), 128);
        C03_StrPutHlav("Test", 190);
        C03_StrPutHlav(id.c_str(), 232);
        if (C06_PacientDoBase(0) == 0) {
            std::printf("failed %d\n", n);
            std::fflush(stdout);
            return 1;
        }
    }
    std::printf("done\n");
    std::fflush(stdout);
    C03_HlavickaClose();
    return 0;
}
