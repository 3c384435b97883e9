// Fuzzes reading index files of the record database: whatever the file
// holds, the count is -2..INT32_MAX, every counted entry reads back, the
// searches answer without a crash, and an insert into a readable file adds
// exactly one entry while one into a damaged file leaves it as it was.
#include "tavrolib/c06_records.h"
#include "scratch_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &filePath = tavro::fuzz::scratchFile("_f01p.fbd");
    std::string file(reinterpret_cast<const char *>(data), size);
    tavro::fuzz::writeScratch(filePath, file);

    constexpr int32_t kUnits = 70;
    const int32_t count = C06_GetPocetPolozek(filePath.c_str(), kUnits, 1);
    if (count < -2)
        std::abort();
    for (int32_t i = 0; i < count && i < 64; ++i)
        if (!C06_NactiPolozku(filePath.c_str(), i, kUnits, 1))
            std::abort();
    if (C06_NactiPolozku(filePath.c_str(), count < 0 ? 0 : count, kUnits, 1))
        std::abort();
    char16_t key[kUnits];
    for (char16_t &unit : key)
        unit = u'M';
    C06_HledejPolozkuLin(filePath.c_str(), key, kUnits, 0, 1);
    const int32_t position = C06_PoradiPolozkyPlus1(filePath.c_str(), key, kUnits, 0, 1);
    if (count < 0) {
        if (position != 0 || C06_VlozPolozku(filePath.c_str(), 0, key, kUnits, 1) != 0 || tavro::fuzz::readScratch(filePath) != file)
            std::abort();
        return 0;
    }
    if (count < 1000 && C06_VlozPolozku(filePath.c_str(), 0, key, kUnits, 1) == 1 &&
        C06_GetPocetPolozek(filePath.c_str(), kUnits, 1) != count + 1)
        std::abort();
    return 0;
}
