// Fuzzes the loading of header files: the first four input bytes are the
// key (little-endian), the rest is the file. Whatever the file, a load gives
// 0, 2048 or 8192; a failed one leaves the header as it was, a good one
// leaves the bytes it read.
#include "records/header/file_key.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/library.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

int fileFd = -1;
std::string filePath;

void start()
{
    if (fileFd >= 0)
        return;
    if (LibraryStartStop(1) != 1 || C03_HlavickaOpen(5, 0, 0) != 1)
        std::abort();
    fileFd = memfd_create("header", 0);
    if (fileFd < 0)
        std::abort();
    filePath = "/proc/self/fd/" + std::to_string(fileFd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    start();
    if (size < 4)
        return 0;
    int32_t key = static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t{data[3]} << 24));
    const uint8_t *file = data + 4;
    size_t length = size - 4;
    if (ftruncate(fileFd, 0) != 0 || pwrite(fileFd, file, length, 0) != static_cast<ssize_t>(length))
        std::abort();

    auto *header = static_cast<unsigned char *>(C03_HlavickaBasePointer());
    std::vector<unsigned char> before(header, header + C03_HEADER_SIZE);
    int32_t loaded = C03_HlavickaLoad2(filePath.c_str(), key);
    if (loaded == 0) {
        if (std::memcmp(before.data(), header, C03_HEADER_SIZE) != 0)
            std::abort();
    } else {
        if ((loaded != 2048 && loaded != 8192) || static_cast<size_t>(loaded) > length)
            std::abort();
        std::vector<unsigned char> plain(file, file + loaded);
        if (key != 0)
            tavro::header::scramble(plain.data(), loaded, key);
        if (std::memcmp(plain.data(), header, static_cast<size_t>(loaded)) != 0)
            std::abort();
    }
    int32_t kind = C03_TestFileHlav(filePath.c_str());
    if (kind < 0 || kind > 2)
        std::abort();
    // Whatever was loaded reads without faults.
    C03_StrGetHlav(C03_ITEM_SURNAME);
    C03_WGetHlav(3548);
    char16_t surname[31], first[21];
    C03_WGetHlavRdpr(static_cast<int32_t>(length % 8), surname, first);
    C03_ShowHlav("fuzz", 0, nullptr, 0);
    C03_GiGen();
    return 0;
}
