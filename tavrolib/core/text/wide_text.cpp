// The code-page setting and conversions between 8-bit and wide texts.
#include "tavrolib/c00_text.h"

#include "core/text/codepage.h"
#include "core/start_stop.h"
#include "core/text/bounds.h"

#include <string_view>

namespace {

using tavro::text::boundedView;

// The size of the static wide result used when no output buffer is passed.
constexpr std::size_t kWideResultSize = 200;
// The size of the static narrow result used when no output buffer is passed.
constexpr std::size_t kNarrowResultSize = 1024;
constexpr std::size_t kWidingSize = 64;

}  // namespace

namespace tavro::lifecycle {

void resetCodePageConversion()
{
    // Restores the settings to code page 0, with to-wide flags 1 and to-narrow flags 0.
    C00_SetUnicodeConvert(0, 1, 0);
}

}  // namespace tavro::lifecycle

// Stores all three settings together and returns whether setConversionSettings accepted them.
TAVRO_API TavroBool C00_SetUnicodeConvert(int32_t codePage, uint32_t toWideFlags,
                                          uint32_t toNarrowFlags)
{
    return tavro::core::setConversionSettings({codePage, toWideFlags, toNarrowFlags});
}

// Each output pointer is optional; a null one is skipped.
TAVRO_API void C00_GetUnicodeConvert(int32_t *codePage, uint32_t *toWideFlags,
                                     uint32_t *toNarrowFlags)
{
    const tavro::core::ConversionSettings &settings = tavro::core::conversionSettings();
    if (codePage)
        *codePage = settings.codePage;
    if (toWideFlags)
        *toWideFlags = settings.toWideFlags;
    if (toNarrowFlags)
        *toNarrowFlags = settings.toNarrowFlags;
}

TAVRO_API const char16_t *C00_StrToWide(char16_t *out, int32_t count, const void *text,
                                        TavroBool isWide)
{
    static char16_t result[kWideResultSize];
    // For a text that is already wide, the same pointer is returned: nothing is copied and out is
    // not used.
    if (isWide)
        return static_cast<const char16_t *>(text);
    // Without out, the conversion goes into a static 200-unit buffer that each such call
    // overwrites.
    std::size_t size = out ? tavro::text::bufferSize(count) : kWideResultSize;
    char16_t *target = out ? out : result;
    tavro::core::toUtf16(boundedView(static_cast<const char *>(text)), target, size);
    return target;
}

TAVRO_API const char *C00_WideToStr(char *out, int32_t bytes, const void *wide, TavroBool convert)
{
    static char result[kNarrowResultSize];
    // Without conversion, the wide pointer is returned as is, only cast to char.
    if (!convert)
        return static_cast<const char *>(wide);
    std::size_t size = out ? tavro::text::bufferSize(bytes) : kNarrowResultSize;
    char *target = out ? out : result;
    tavro::core::fromUtf16(boundedView(static_cast<const char16_t *>(wide)), target, size);
    return target;
}

// This always writes the same static 64-unit buffer, so each call overwrites the last result.
TAVRO_API const char16_t *C00_WidingStr64(const char *text)
{
    static char16_t result[kWidingSize];
    tavro::core::toUtf16(boundedView(text), result, kWidingSize);
    return result;
}

TAVRO_API char16_t C00_CharToWide(char c)
{
    // The zeroed array makes the result 0 when the byte converts to nothing.
    char16_t wide[2] = {};
    // NUL becomes an empty view, so it maps to 0; any other byte returns only the first unit of
    // its conversion.
    tavro::core::toUtf16(std::string_view(&c, c == '\0' ? 0 : 1), wide, 2);
    return wide[0];
}
