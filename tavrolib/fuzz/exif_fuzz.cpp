// Fuzzes the EXIF reader: whatever the file, every entry found lies in the
// loaded bytes, its value and text do not leave them, and the C functions
// (scan, look-ups, derived date and time) answer without a fault.
#include "media/exif/reader.h"
#include "tavrolib/c22_exif.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One file, rewritten for every input.
const std::string &inputFile()
{
    static const std::string file = [] {
        char name[] = "/tmp/exif_fuzz_XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        return std::string(name);
    }();
    return file;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &file = inputFile();
    FILE *out = std::fopen(file.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    // Tags to look up: the usual ones and the first numbers of the input.
    int32_t tags[24] = {0, 256, 271, 282, 34665, 34853, 36867, 37380, 0xFFFF, -1, 1000001, 1000002};
    for (size_t i = 0; i < 12; ++i)
        tags[12 + i] = size >= 2 * i + 2 ? data[2 * i] | data[2 * i + 1] << 8 : 0;

    static tavro::exif::Reader reader;
    reader.scan(file);
    const uint8_t *begin = reader.loaded();
    const uint8_t *end = begin + reader.loadedLength();
    for (int32_t tag : tags) {
        ExifEntry e = reader.find(tag);
        check(e.tag == -1 || e.tag == tag);
        if (e.data) {
            check(e.data >= begin && e.data < end);
        } else {
            check(!e.text && e.value == 0 && e.quotient == 0.0f);
        }
        if (e.text)
            check(reinterpret_cast<const uint8_t *>(e.text) + reader.textLength(e.text) <= end);
    }

    TavroExif handle = C22_Open();
    C22_ScanFile(handle, file.c_str(), 0);
    for (int32_t tag : tags) {
        C22_GetTagStr(handle, tag);
        C22_GetTagInt32(handle, tag);
        int32_t time = 0;
        C22_GetTagDateTime(handle, tag, &time);
        ExifEntry e;
        C22_GetTagStruct(&e, handle, tag);
    }
    C22_Close(handle);
    return 0;
}
