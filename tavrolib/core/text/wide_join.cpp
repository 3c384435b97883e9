// Joining and appending wide texts.
#include "tavrolib/c00_text.h"

#include "core/text/bounds.h"

#include <algorithm>

// Either all five texts are joined or nothing is written. The total length is found first, and out
// is written only if it is non-null and the total is below limitOf(max). For "abc" and "defgh"
// with room, out gets "abcdefgh" and 8 is returned.
TAVRO_API int32_t C00_JoinWideStrings(char16_t *out, int32_t max, const char16_t *t1,
                                      const char16_t *t2, const char16_t *t3, const char16_t *t4,
                                      const char16_t *t5)
{
    using tavro::text::boundedView;
    const std::u16string_view parts[] = {boundedView(t1), boundedView(t2), boundedView(t3),
                                         boundedView(t4), boundedView(t5)};
    std::size_t total = 0;
    for (auto part : parts)
        total += part.size();
    // Requiring the total to be strictly below the limit leaves one unit for the terminating zero;
    // on failure out is untouched and 0 is returned.
    if (!out || total >= tavro::text::limitOf(max))
        return 0;
    char16_t *end = out;
    for (auto part : parts)
        end = std::copy(part.begin(), part.end(), end);
    *end = u'\0';
    return static_cast<int32_t>(total);
}

TAVRO_API int32_t C00_AddWideString(char16_t *dst, const void *src, TavroBool srcIsWide,
                                    int32_t max, TavroBool clear)
{
    // A wide source, or a null destination, is handled entirely by C00_WAddString.
    if (srcIsWide || !dst)
        return C00_WAddString(dst, static_cast<const char16_t *>(src), max, clear);
    // Called with no source, C00_WAddString's result is taken as the current length of dst.
    int32_t length = C00_WAddString(dst, nullptr, max, clear);
    std::string_view text = tavro::text::boundedView(static_cast<const char *>(src));
    // The narrow text is cut to the room left under the limit.
    std::size_t room = tavro::text::limitOf(max) - static_cast<std::size_t>(length);
    std::size_t n = std::min(text.size(), room);
    // Bytes are widened one at a time with C00_CharToWide.
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), dst + length, C00_CharToWide);
    dst[static_cast<std::size_t>(length) + n] = u'\0';
    return length + static_cast<int32_t>(n);
}
