// Appending to bounded 8-bit and wide texts, and bringing them to a length.
#include "tavrolib/c00_text.h"

#include "core/text/bounds.h"

#include <algorithm>

namespace {

using tavro::text::boundedLength;
using tavro::text::boundedView;
using tavro::text::BoundedWriter;
using tavro::text::limitOf;

// Appends src to dst within max characters and returns the new length. For example, dst "abc", src
// "defg" and max 5 give "abcde" and 5, because only 2 characters of src fit.
template <class C>
int32_t addString(C *dst, const C *src, int32_t max, bool clear)
{
    if (!dst)
        return 0;
    std::size_t limit = limitOf(max);
    // A non-negative max puts a terminator at dst[max] first, so even an unterminated buffer is
    // read only up to max. The buffer must therefore hold max+1 units.
    if (max >= 0)
        dst[limit] = C();
    if (clear)
        dst[0] = C();
    std::size_t length = boundedLength(dst, limit);
    BoundedWriter<C> out(dst + length, limit - length);
    out.put(boundedView(src, limit - length));
    return static_cast<int32_t>(length + out.finish());
}

template <class C>
int32_t addChars(C *dst, C c, int32_t count, int32_t max, bool atStart)
{
    if (!dst)
        return 0;
    std::size_t limit = limitOf(max);
    // atStart overwrites from position 0 and ignores the existing text.
    std::size_t start = atStart ? 0 : boundedLength(dst, limit);
    // A zero or negative count writes only the terminator. For example, dst "ab", count 3 and max
    // 4 add only 2 characters and return 4.
    std::size_t n = count > 0 ? std::min(static_cast<std::size_t>(count), limit - start) : 0;
    std::fill_n(dst + start, n, c);
    dst[start + n] = C();
    return static_cast<int32_t>(start + n);
}

template <class C>
int32_t setToNChars(C *text, C fill, int32_t n, const C *tail)
{
    if (!text)
        return 0;
    // A negative n leaves the text as it is and gives its length.
    if (n < 0)
        return static_cast<int32_t>(boundedLength(text));
    auto size = static_cast<std::size_t>(n);
    std::size_t length = boundedLength(text, size);
    // A shorter text is padded with fill up to n characters. A text of n or more characters is cut
    // to n, and the tail overwrites its last characters. So "abcdefgh" with n 5 and tail "..."
    // becomes "ab...", and so does "abcde".
    if (length < size) {
        std::fill(text + length, text + size, fill);
    } else {
        auto mark = boundedView(tail, size);
        std::copy(mark.begin(), mark.end(), text + size - mark.size());
    }
    text[size] = C();
    // The length is recounted, so a fill or tail that holds the terminator character gives a
    // shorter result than n.
    return static_cast<int32_t>(boundedLength(text, size));
}

}  // namespace

// Any non-zero clear counts as true.
TAVRO_API int32_t C00_AddString(char *dst, const char *src, int32_t max, TavroBool clear)
{
    return addString(dst, src, max, clear != 0);
}

TAVRO_API int32_t C00_WAddString(char16_t *dst, const char16_t *src, int32_t max,
                                 TavroBool clear)
{
    return addString(dst, src, max, clear != 0);
}

TAVRO_API int32_t C00_AddChars(char *dst, char c, int32_t count, int32_t max, TavroBool atStart)
{
    return addChars(dst, c, count, max, atStart != 0);
}

TAVRO_API int32_t C00_WAddChars(char16_t *dst, char16_t c, int32_t count, int32_t max,
                                TavroBool atStart)
{
    return addChars(dst, c, count, max, atStart != 0);
}

TAVRO_API int32_t C00_SetStringToNChars(char *text, char fill, int32_t n, const char *tail)
{
    return setToNChars(text, fill, n, tail);
}

TAVRO_API int32_t C00_WSetStringToNChars(char16_t *text, char16_t fill, int32_t n,
                                         const char16_t *tail)
{
    return setToNChars(text, fill, n, tail);
}
