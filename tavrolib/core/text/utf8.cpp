// Conversions between wide texts and UTF-8.
#include "tavrolib/c00_text.h"

#include "core/text/codepage.h"
#include "core/text/bounds.h"

namespace {

// The size of the static result used when no output buffer is passed.
constexpr std::size_t kUtf8ResultSize = 1024;
constexpr std::size_t kWideResultSize = 200;

}  // namespace

// A null out writes into a static 1024-byte buffer that each such call overwrites; otherwise the
// text goes into out, limited by bufferSize(bytes). The target is returned either way.
TAVRO_API const char *C00_WideToUtf8(char *out, int32_t bytes, const char16_t *wide)
{
    static char result[kUtf8ResultSize];
    char *target = out ? out : result;
    tavro::core::utf16ToUtf8(tavro::text::boundedView(wide), target,
                             out ? tavro::text::bufferSize(bytes) : kUtf8ResultSize);
    return target;
}

// This mirrors C00_WideToUtf8, with a static buffer of 200 units when out is null.
TAVRO_API const char16_t *C00_Utf8ToWide(char16_t *out, int32_t count, const char *text)
{
    static char16_t result[kWideResultSize];
    char16_t *target = out ? out : result;
    tavro::core::utf8ToUtf16(tavro::text::boundedView(text), target,
                             out ? tavro::text::bufferSize(count) : kWideResultSize);
    return target;
}
