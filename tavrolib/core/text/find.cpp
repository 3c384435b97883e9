// Finding characters and texts in texts; the library-wide search cursor.
#include "tavrolib/c00_text.h"

#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"
#include "core/text/search.h"

#include <cstring>

namespace {

using tavro::text::boundedView;
using tavro::text::limitOf;

// Marks "no position" both for findPattern's results and for `partial`.
constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kFollowingCapacity = 310;

// Where a search without restart goes on.
std::size_t cursor = 0;

// The part of `text` a search looks at: up to the first `stop` character,
// or, without one, up to `max` characters.
std::string_view searchedPart(const char *text, int32_t max, char stop)
{
    if (stop == '\0')
        return boundedView(text, limitOf(max));
    const char *end = std::strchr(text, stop);
    return end ? std::string_view(text, static_cast<std::size_t>(end - text)) : std::string_view(text);
}

}  // namespace

// An `nth` below 1 counts as 1. A forward search starts at `start`, or at 0 when `start` is
// negative. For example, 'a' in "banana" with `nth` 2 finds positions 1 and 3 and returns 3.
TAVRO_API int32_t C00_SearchCharInStr(char c, const char *text, int32_t max, int32_t nth,
                                      int32_t start, TavroBool backwards)
{
    std::string_view s = boundedView(text, limitOf(max));
    if (s.empty())
        return -1;
    int32_t left = nth < 1 ? 1 : nth;
    if (!backwards) {
        for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start); i < s.size(); ++i)
            if (s[i] == c && --left == 0)
                return static_cast<int32_t>(i);
        return -1;
    }
    // Going backwards, a negative `start` or one past the end begins at the last character. The
    // loop `i = from + 1; i-- > 0` then visits from down to 0 without unsigned wrap-around.
    std::size_t from = start < 0 || static_cast<std::size_t>(start) >= s.size()
                           ? s.size() - 1
                           : static_cast<std::size_t>(start);
    for (std::size_t i = from + 1; i-- > 0;)
        if (s[i] == c && --left == 0)
            return static_cast<int32_t>(i);
    return -1;
}

TAVRO_API const char *C00_SearchStrInStr(const char *pattern, const char *text, int32_t max,
                                         char stop, int32_t flags, TavroBool restart,
                                         int32_t *nth, int32_t *pos)
{
    // The text that follows the match is copied here when a stop character is given, so that
    // result lives in this static buffer and not in the caller's text.
    static tavro::ResultBuffer<kFollowingCapacity> following;
    int32_t wanted = nth && *nth >= 1 ? *nth : 1;
    // On success `nth` gets the wanted count; on failure it gets one less. `pos` gets the match
    // position, or on failure the last partial match, or 0.
    auto report = [&](bool found, std::size_t at) {
        if (nth)
            *nth = found ? wanted : wanted - 1;
        if (pos)
            *pos = static_cast<int32_t>(at);
    };
    if (!pattern || !*pattern || !text) {
        cursor = 0;
        report(false, 0);
        return nullptr;
    }
    std::string_view needle(pattern);
    std::string_view part = searchedPart(text, max, stop);
    // The cursor is shared by every call. A search of a new text needs `restart`, or it begins
    // wherever the previous search stopped.
    if (restart)
        cursor = 0;
    std::size_t from = cursor;
    std::size_t partial = kNone;
    for (int32_t count = 1;; ++count) {
        tavro::text::Occurrence found = tavro::text::findPattern(part, needle, flags, from);
        if (found.partial != kNone)
            partial = found.partial;
        if (found.at == kNone) {
            // After a miss the cursor sits at the part's end, so later calls without `restart`
            // find nothing.
            cursor = part.size();
            report(false, partial == kNone ? 0 : partial);
            return nullptr;
        }
        // Occurrences never overlap, because each search resumes after the previous match. For
        // "ab" in "abab" with `nth` 2, the first match is at 0 and the next search starts at 2.
        // The second match is at 2, and the cursor ends at 4.
        from = found.at + needle.size();
        if (count == wanted) {
            cursor = from;
            report(true, found.at);
            return stop == '\0' ? text + found.at : following.set(part.substr(from));
        }
    }
}
