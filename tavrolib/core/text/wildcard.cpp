// Comparing a text with a pattern that may begin and end with '*'.
#include "tavrolib/c00_text.h"

#include "core/text/search.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kMiddleCapacity = 308;

// A pattern without a leading '*' must match at the beginning of the text,
// one without a trailing '*' at its end: there is exactly one place to
// compare, and only a first occurrence can be found there.
const char *compareAnchored(std::string_view middle, const char *text, bool atEnd, bool open,
                            int32_t flags, int32_t *nth, int32_t *pos)
{
    std::string_view s(text);
    int32_t wanted = nth && *nth >= 1 ? *nth : 1;
    std::size_t at = atEnd && s.size() >= middle.size() ? s.size() - middle.size() : 0;
    std::size_t n = tavro::text::matchingLength(s, at, middle, flags);
    bool found = wanted == 1 && n == middle.size() && (open || at + n == s.size());
    if (nth)
        *nth = found ? wanted : wanted - 1;
    if (pos)
        *pos = static_cast<int32_t>(n > 0 ? at : 0);
    return found ? text + at : nullptr;
}

}  // namespace

TAVRO_API const char *C00_WildCardCompare(const char *pattern, const char *text, int32_t flags,
                                          TavroBool restart, int32_t *nth, int32_t *pos)
{
    if (!pattern || !*pattern || !text)
        return C00_SearchStrInStr(pattern, text, -1, '\0', flags, restart, nth, pos);
    std::string_view middle(pattern);
    bool anywhere = middle.front() == '*';
    if (anywhere)
        middle.remove_prefix(1);
    bool open = !middle.empty() && middle.back() == '*';
    if (open)
        middle.remove_suffix(1);
    middle = middle.substr(0, kMiddleCapacity);
    if (middle.empty()) {
        // "*" (or "**"): any text, from its beginning.
        if (nth && *nth < 1)
            *nth = 1;
        if (pos)
            *pos = 0;
        return text;
    }
    if (!anywhere || !open)
        return compareAnchored(middle, text, anywhere, open, flags, nth, pos);
    char searched[kMiddleCapacity + 1];
    middle.copy(searched, middle.size());
    searched[middle.size()] = '\0';
    return C00_SearchStrInStr(searched, text, -1, '\0', flags, restart, nth, pos);
}
