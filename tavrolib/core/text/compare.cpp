// Comparing texts over a maximum, with or without letter case.
#include "tavrolib/c00_text.h"

#include "core/text/ansi.h"
#include "core/text/bounds.h"

#include <algorithm>

namespace {

using tavro::text::boundedLength;

// In exact mode the character is kept as it is; otherwise both sides go through
// tavro::text::upperChar, so the comparison ignores letter case as that function defines it.
char fold(char c, bool exact)
{
    return exact ? c : tavro::text::upperChar(c);
}

// The wide version ignores `exact`, so wide texts are always compared unit for unit.
char16_t fold(char16_t c, bool)
{
    return c;
}

template <class C>
bool equalMax(const C *a, const C *b, int32_t max, bool exact)
{
    // A null text on either side counts as equal. A negative `max` compares only up to the shorter
    // bounded length, so a prefix matches: equalMax("ab", "abc", -1, true) gets n = 2 and returns
    // true.
    if (!a || !b)
        return true;
    std::size_t n = max < 0 ? std::min(boundedLength(a), boundedLength(b)) : static_cast<std::size_t>(max);
    for (std::size_t i = 0; i < n; ++i) {
        if (fold(a[i], exact) != fold(b[i], exact))
            return false;
        // Both texts ended here together, so the texts are equal and nothing past the terminator
        // is read.
        if (a[i] == C())
            return true;
    }
    return true;
}

}  // namespace

TAVRO_API TavroBool C00_CompareStrMax(const char *a, const char *b, int32_t max, TavroBool exact)
{
    return equalMax(a, b, max, exact != 0);
}

TAVRO_API TavroBool C00_CompareWStrMax(const char16_t *a, const char16_t *b, int32_t max)
{
    return equalMax(a, b, max, true);
}

// Null input gives 0. Bytes are compared unsigned and the first difference decides: 'a' (97)
// against 'b' (98) gives -1.
TAVRO_API int32_t C00_CompareStrValue(const char *a, const char *b, int32_t max, TavroBool exact)
{
    if (!a || !b)
        return 0;
    std::size_t n = tavro::text::limitOf(max);
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(fold(a[i], exact != 0));
        auto y = static_cast<unsigned char>(fold(b[i], exact != 0));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

// An inclusive range whose bounds may come in either order: value 5 with bounds 10 and 1 tests 1
// <= 5 <= 10 and gives true.
TAVRO_API TavroBool C00_JeMezi(int32_t value, int32_t bound1, int32_t bound2)
{
    return std::min(bound1, bound2) <= value && value <= std::max(bound1, bound2);
}
