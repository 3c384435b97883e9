// Lengths and bounded copies of 8-bit and wide texts.
#include "tavrolib/c00_text.h"

#include "core/text/bounds.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using tavro::text::boundedLength;
using tavro::text::limitOf;

// The limit handed to boundedLength for wide lengths.
constexpr std::size_t kWideLengthLimit = 16384;

// Clamps to INT32_MAX, so a size too large for int32 is reported as INT32_MAX rather than wrapping
// to a negative count.
int32_t asCount(std::size_t n)
{
    return static_cast<int32_t>(std::min<std::size_t>(n, INT32_MAX));
}

// Copies until `src` ends or `limit` units are copied, then always writes a terminator at
// `dst[n]`. `dst` must therefore hold `limit` + 1 units. A null `src` leaves `dst` empty. The
// result is the number of units copied.
template <class C>
int32_t copyMax(C *dst, const C *src, int32_t max)
{
    if (!dst)
        return 0;
    std::size_t limit = limitOf(max);
    std::size_t n = 0;
    if (src)
        for (; n < limit && src[n]; ++n)
            dst[n] = src[n];
    dst[n] = C();
    // A given maximum vouches for the unit after the terminator as well.
    if (max >= 0 && n < limit)
        dst[n + 1] = C();
    return asCount(n);
}

}  // namespace

TAVRO_API int32_t C00_StrLen(const char *text)
{
    return asCount(text ? std::strlen(text) : 0);
}

TAVRO_API int32_t C00_WStrLen(const char16_t *text)
{
    return asCount(boundedLength(text, kWideLengthLimit));
}

TAVRO_API int32_t C00_StrCopyMax(char *dst, const char *src, int32_t max)
{
    return copyMax(dst, src, max);
}

TAVRO_API int32_t C00_WStrCopyMax(char16_t *dst, const char16_t *src, int32_t max)
{
    return copyMax(dst, src, max);
}

// Bytes below 128 pass through unchanged. A byte of 128 or more is looked up in `primary` at c -
// 128, and only if the result is still 128 or more is it looked up again in `secondary`. For
// example, byte 200 reads primary[72]. A null table skips its step. Each table needs 128 entries.
TAVRO_API int32_t C00_StrCopyMaxCpConv(char *dst, const char *src, int32_t max,
                                       const uint8_t *primary, const uint8_t *secondary)
{
    if (!dst)
        return 0;
    std::size_t limit = limitOf(max);
    std::size_t n = 0;
    for (; src && n < limit && src[n]; ++n) {
        auto c = static_cast<uint8_t>(src[n]);
        if (c >= 128 && primary)
            c = primary[c - 128];
        if (c >= 128 && secondary)
            c = secondary[c - 128];
        dst[n] = static_cast<char>(c);
    }
    dst[n] = '\0';
    return asCount(n);
}

// A null `src` makes the copy work in place on `dst`. A `from` character is replaced by `to`, and
// a `to` of '\0' ends the copy at that point. A `from` of '\0' never matches, because the loop
// stops at the terminator before the test.
TAVRO_API int32_t C00_StrCopyReplaceCharMax2(char *dst, const char *src, char from, char to,
                                             int32_t max)
{
    if (!dst)
        return 0;
    const char *in = src ? src : dst;
    std::size_t limit = limitOf(max);
    std::size_t n = 0;
    for (; n < limit && in[n]; ++n) {
        char c = in[n];
        if (c == from) {
            if (to == '\0')
                break;
            c = to;
        }
        dst[n] = c;
    }
    dst[n] = '\0';
    return asCount(n);
}

TAVRO_API int32_t C00_StrCopyReplaceCharMax(char *dst, const char *src, char from, char to,
                                            int32_t max)
{
    return C00_StrCopyReplaceCharMax2(dst, src, from, to, max);
}

// memmove is used, so the two ranges may overlap. A null pointer or a count of zero or less does
// nothing.
TAVRO_API void C00_MemCopy(void *dst, const void *src, int32_t count)
{
    if (dst && src && count > 0)
        std::memmove(dst, src, static_cast<std::size_t>(count));
}
