// Header files: testing, loading and saving, plain or scrambled.
#include "records/header/file_key.h"
#include "records/header/state.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c03_header.h"

#include <algorithm>

using namespace tavro::header;

namespace {

// Scrambled saves go through this buffer, so the in-memory header stays plain.
unsigned char scrambled[kSize];

// The library names no default header file: loading it fails, and removing
// it has nothing to do.
bool isDefaultFile(const char *file)
{
    return !file || std::strcmp(file, "*") == 0;
}

}  // namespace

TAVRO_API int32_t C03_TestFileHlav(const char *file)
{
    if (isDefaultFile(file) || !*file)
        return 0;
    unsigned char bytes[kSize];
    int32_t count = C00_LoadFile2(file, bytes, kSize, 0, 0);
    // The file must start with the header id, which must fit in its first 100 bytes; the result is
    // 2 when the file fills kSize bytes, 1 when it is shorter.
    if (count <= 0 || static_cast<std::size_t>(std::min(count, 100)) < id().size() ||
        std::memcmp(bytes, state.id, id().size()) != 0)
        return 0;
    return count < kSize ? 1 : 2;
}

TAVRO_API int32_t C03_HlavickaLoad2(const char *file, int32_t key)
{
    unsigned char *h = data();
    if (!h || isDefaultFile(file) || !*file)
        return 0;
    unsigned char bytes[kSize];
    // The file goes into a local buffer first, so a rejected file leaves the header untouched; a
    // short header overwrites only its first kPatientSize bytes.
    int32_t count = C00_LoadFile2(file, bytes, kSize, 0, 0);
    int32_t length = parseHeaderFile(bytes, count, key);
    if (length > 0)
        std::memcpy(h, bytes, static_cast<std::size_t>(length));
    return length;
}

TAVRO_API int32_t C03_HlavickaLoad(const char *file)
{
    return C03_HlavickaLoad2(file, 0);
}

TAVRO_API int32_t C03_HlavickaSave2(const char *file, TavroBool inPlace, TavroBool shortForm, int32_t key)
{
    // Saving to "*" reports success without writing anything.
    if (file && std::strcmp(file, "*") == 0)
        return 1;
    unsigned char *h = data();
    if (!h || isDefaultFile(file) || !*file)
        return 0;
    int32_t length = shortForm ? kPatientSize : kSize;
    // The length and short mark are set in the in-memory header itself, so they remain after the
    // save.
    store32(h + at::kLength, static_cast<uint32_t>(length));
    h[at::kShortMark] = shortForm ? '1' : '0';
    const unsigned char *bytes = h;
    if (key != 0) {
        std::memcpy(scrambled, h, static_cast<std::size_t>(length));
        scramble(scrambled, length, key);
        bytes = scrambled;
    }
    return C00_SaveFile(file, bytes, length, inPlace ? C00_SAVE_KEEP : 0, 0, 0, 0);
}

TAVRO_API int32_t C03_HlavickaSave(const char *file, TavroBool inPlace, TavroBool shortForm)
{
    return C03_HlavickaSave2(file, inPlace, shortForm, 0);
}
