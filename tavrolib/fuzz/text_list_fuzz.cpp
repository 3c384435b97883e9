// Fuzzes the opening of text list files: whatever the file holds, an open
// gives null and leaves the file as it was, or a handle with a record length
// of 1 to C13_MAX_RECORD_LENGTH whose records all read back bounded, and
// which takes one more record.
#include "tavrolib/c13_lists.h"
#include "scratch_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &filePath = tavro::fuzz::scratchFile("list.tl");
    std::string file(reinterpret_cast<const char *>(data), size);
    tavro::fuzz::writeScratch(filePath, file);

    TavroTextList list = C13_TextListCreate(filePath.c_str(), 16, 0, 0, 0);
    if (!list) {
        if (tavro::fuzz::readScratch(filePath) != file)
            std::abort();
        return 0;
    }
    int32_t length = 0;
    TavroBool wide = 0;
    C13_TextListFilenameParams(list, &length, &wide);
    if (length < 1 || length > C13_MAX_RECORD_LENGTH || wide > 1)
        std::abort();
    int32_t count = C13_TextListCount(list);
    char buffer[32];
    for (int32_t i = 0; i < count && i < 64; ++i) {
        const char *text = C13_TextListGetTextItem(list, i, nullptr, 0);
        if (!text || std::strlen(text) > 268 || !C13_TextListGetTextItem(list, i, buffer, sizeof buffer) ||
            std::strlen(buffer) >= sizeof buffer)
            std::abort();
    }
    if (C13_TextListGetTextItem(list, count, nullptr, 0) != nullptr)
        std::abort();
    if (C13_TextListAddItem(list, "added") && C13_TextListCount(list) != count + 1)
        std::abort();
    C13_TextListClose(list, 0);
    return 0;
}
