// Separated lists, character lists and character-list scripts.
#include "tavrolib/c00_text.h"

#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kElementCapacity = 1024;

}  // namespace

// Returns element `index` (from 0) of a list split by `separator`, held in the function's static
// buffer. For example, "a;b;c" with index 1 gives "b". An index past the last element gives
// nullptr. A separator of '\0' makes the whole text element 0, and no further elements exist.
TAVRO_API const char *C00_GetElementStr(const char *text, int32_t index, char separator)
{
    static tavro::ResultBuffer<kElementCapacity> element;
    if (!text || index < 0)
        return nullptr;
    std::string_view rest(text);
    for (int32_t i = 0; i < index; ++i) {
        std::size_t end = separator == '\0' ? std::string_view::npos : rest.find(separator);
        if (end == std::string_view::npos)
            return nullptr;
        rest.remove_prefix(end + 1);
    }
    return element.set(rest.substr(0, separator == '\0' ? rest.size() : rest.find(separator)));
}

// Returns 1 for a null or empty list, 0 when `c` is in the list, and 2 when it is not or when `c`
// is '\0'.
TAVRO_API int32_t C00_SearchCharInList(char c, const char *list, int32_t length)
{
    std::string_view chars = tavro::text::boundedView(list, tavro::text::limitOf(length));
    if (chars.empty())
        return 1;
    return chars.find(c) == std::string_view::npos || c == '\0' ? 2 : 0;
}

// Expands a comma-separated script. A three-character item with '-' in the middle becomes the
// inclusive range of bytes between its ends, in either order. Any other item is copied as it
// stands, so "a-c,x,9-7" gives "abcx789". Returns the count from writer.finish().
TAVRO_API int32_t C00_DecodeCharListScript(const char *script, char *out, int32_t max)
{
    if (!out)
        return 0;
    tavro::text::BoundedWriter<char> writer(out, tavro::text::limitOf(max));
    std::string_view rest = tavro::text::boundedView(script);
    while (!rest.empty() && writer.room() > 0) {
        std::string_view item = rest.substr(0, rest.find(','));
        rest.remove_prefix(std::min(rest.size(), item.size() + 1));
        if (item.size() != 3 || item[1] != '-') {
            writer.put(item);
            continue;
        }
        auto first = static_cast<unsigned char>(item[0]);
        auto last = static_cast<unsigned char>(item[2]);
        if (first > last)
            std::swap(first, last);
        // The counter is unsigned rather than unsigned char, so a range ending at byte 255 still
        // terminates.
        for (unsigned c = first; c <= last && writer.room() > 0; ++c)
            writer.put(static_cast<char>(c));
    }
    return static_cast<int32_t>(writer.finish());
}
