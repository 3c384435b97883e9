// Small system services: the device manager request, texts built from
// numbers, and an entry point kept for old callers.
#include "tavrolib/c00_system.h"

#include <string>

namespace {

constexpr int kValueCount = 11;
constexpr int kLibraryBufferLength = 10;

// Appends the characters of `values` to `text` (emptied first with `clear`)
// up to `max` characters in all, and terminates it.
template <typename Char>
const void *buildText(Char *text, int max, bool clear, const std::u16string &values)
{
    int length = 0;
    if (!clear)
        while (length < max && text[length] != 0)
            ++length;
    for (char16_t c : values) {
        if (length >= max)
            break;
        text[length++] = static_cast<Char>(c);
    }
    text[length] = 0;
    return text;
}

}  // namespace

TAVRO_API int32_t C00_RunSystemTool(int32_t, int32_t, int32_t)
{
    return 0;
}

TAVRO_API const void *C00_ProcProp(TavroBool wide, int32_t max, int32_t xorValue, int32_t subtract,
                                   int32_t divide, void *out, TavroBool clear, int32_t v1, int32_t v2,
                                   int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7, int32_t v8,
                                   int32_t v9, int32_t v10, int32_t v11)
{
    const int32_t values[kValueCount] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11};
    std::u16string chars;
    for (int32_t v : values) {
        if (v == -1)
            break;
        if (xorValue != 0)
            v ^= xorValue;
        if (subtract != 0)
            v -= subtract;
        if (divide != 0 && !(divide == -1 && v == INT32_MIN))
            v /= divide;
        chars.push_back(static_cast<char16_t>(v));
    }
    static char narrowBuffer[kLibraryBufferLength + 1];
    static char16_t wideBuffer[kLibraryBufferLength + 1];
    bool own = out == nullptr || max <= 0;
    int limit = own ? kLibraryBufferLength : max;
    bool clearing = own || (clear & 1);
    if (wide & 1)
        return buildText(own ? wideBuffer : static_cast<char16_t *>(out), limit, clearing, chars);
    return buildText(own ? narrowBuffer : static_cast<char *>(out), limit, clearing, chars);
}

TAVRO_API void C00_TCD(void) {}
