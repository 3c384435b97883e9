// Tags inside texts: '<', a name, a value and '>'.
#include "tavrolib/c00_text.h"

#include "core/text/ansi.h"
#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using tavro::text::boundedView;

// The size of C00_GetTag's static result buffer.
constexpr std::size_t kValueCapacity = 280;

// Where a tag lies in a text: its '<', the first character of its value,
// and its '>' (the text's end when the '>' is missing).
struct TagPlace {
    std::size_t open;
    // The index right after the name. Any suffix is not skipped here.
    std::size_t value;
    std::size_t close;
    bool closed;
};

// Tries each '<' in turn. A tag matches when the characters after the '<' begin with `name` and
// then `suffix`, ignoring case, so a name also matches longer tag names that begin with it. For
// example, "a<SIZE12>b" with name "SIZE" gives open 1, value 6 and close 8.
std::optional<TagPlace> findTag(std::string_view text, std::string_view name, std::string_view suffix = {})
{
    using tavro::text::equalNoCase;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::string_view rest = text.substr(at + 1);
        if (!equalNoCase(rest.substr(0, name.size()), name) ||
            !equalNoCase(rest.substr(name.size()).substr(0, suffix.size()), suffix))
            continue;
        std::size_t value = at + 1 + name.size();
        std::size_t close = text.find('>', value);
        bool closed = close != std::string_view::npos;
        return TagPlace{at, value, closed ? close : text.size(), closed};
    }
    return std::nullopt;
}

std::optional<std::string_view> tagValue(const char *text, const char *name)
{
    std::string_view s = boundedView(text);
    auto place = findTag(s, boundedView(name));
    if (!place)
        return std::nullopt;
    // The value runs from right after the name to the '>', or to the text's end when the '>' is
    // missing.
    return s.substr(place->value, place->close - place->value);
}

// Element `element` (from 0) of a comma-separated value; the whole value
// for element 0 or less.
std::optional<std::string_view> element(std::string_view value, int32_t element)
{
    for (int32_t i = 0; i < element; ++i) {
        std::size_t comma = value.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        value.remove_prefix(comma + 1);
    }
    return element > 0 ? value.substr(0, value.find(',')) : value;
}

std::string_view withoutLeadingBlanks(std::string_view s)
{
    // Only blanks and tabs are skipped.
    std::size_t first = s.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

// A number as far as it reads (leading blanks and a sign allowed); 0 when
// none, saturated at the 32-bit range.
int32_t readInt(std::string_view s)
{
    s = withoutLeadingBlanks(s);
    bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        // The value is capped at INT32_MAX + 1 rather than INT32_MAX so that "-2147483648" can
        // still reach INT32_MIN. A positive value is then cut back, so "99999999999" gives
        // 2147483647.
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{INT32_MAX} + 1);
    }
    value = negative ? -value : std::min<int64_t>(value, INT32_MAX);
    return static_cast<int32_t>(value);
}

float readFloat(std::string_view s)
{
    s = withoutLeadingBlanks(s);
    // from_chars does not accept a leading '+', so it is removed here. A number followed by other
    // characters still reads, so "1.5abc" gives 1.5. Text that does not start a number gives 0.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    float value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() ? value : 0.0f;
}

template <class T, class Read>
TavroBool getTagNumber(T *out, T def, const char *text, const char *name, int32_t index, Read read)
{
    // `out` receives `def` first, so it keeps the default on every path that returns 0. An element
    // that exists but is empty still reads, as 0.
    if (out)
        *out = def;
    auto value = tagValue(text, name);
    auto part = value ? element(*value, index) : std::nullopt;
    if (!part)
        return 0;
    if (out)
        *out = read(*part);
    return 1;
}

}  // namespace

TAVRO_API const char *C00_GetTag(const char *text, const char *name, const char *suffix, intptr_t,
                                 intptr_t)
{
    // The returned value lives in this static buffer. A text with no such tag gives nullptr.
    static tavro::ResultBuffer<kValueCapacity> result;
    std::string_view s = boundedView(text);
    auto place = findTag(s, boundedView(name), boundedView(suffix));
    if (!place)
        return nullptr;
    return result.set(s.substr(place->value, place->close - place->value));
}

TAVRO_API const char *C00_GetTagStr(intptr_t, const char *text, const char *name, intptr_t)
{
    // Reads the tag with no suffix.
    return C00_GetTag(text, name, nullptr, 0, 0);
}

TAVRO_API TavroBool C00_GetTagInt(int32_t *out, int32_t def, const char *text, const char *name,
                                  int32_t element)
{
    return getTagNumber(out, def, text, name, element, readInt);
}

TAVRO_API TavroBool C00_GetTagFloat(float *out, float def, const char *text, const char *name,
                                    int32_t element)
{
    return getTagNumber(out, def, text, name, element, readFloat);
}

TAVRO_API TavroBool C00_GetTagBool(TavroBool *out, TavroBool def, const char *text,
                                   const char *name, int32_t mode)
{
    if (out)
        *out = def;
    auto value = tagValue(text, name);
    // A `mode` above 0 always returns 0 and leaves `def` in `out`. A negative mode treats the
    // tag's presence alone as true. Mode 0 reads the value as a number, and any nonzero number is
    // true, so "<ON0>" gives false and returns 1.
    if (!value || mode > 0)
        return 0;
    if (out)
        *out = mode < 0 || readInt(*value) != 0;
    return 1;
}

// Appends the tag when it is missing, or replaces its value when it is present. An empty value
// with `deleteIfEmpty` removes the whole tag. Returns 0 without writing when there is nothing to
// remove, when the result would not fit, or when the value is already the same.
TAVRO_API TavroBool C00_SetTagStr(char *text, int32_t max, const char *name, const char *value,
                                  TavroBool deleteIfEmpty)
{
    if (!text)
        return 0;
    std::size_t limit = tavro::text::limitOf(max);
    std::string_view s(text);
    std::string_view tagName = boundedView(name);
    std::string_view newValue = boundedView(value);
    bool remove = newValue.empty() && deleteIfEmpty;
    auto place = findTag(s, tagName);
    if (!place) {
        // The 2 counts the '<' and '>'. The total must stay below `limit` to leave room for the
        // terminator: a text of 10 with a name of 4 and a value of 2 gives 18, which is refused
        // when `limit` is 18.
        std::size_t grown = s.size() + tagName.size() + newValue.size() + 2;
        if (remove || grown >= limit)
            return 0;
        char *end = text + s.size();
        *end++ = '<';
        end += tagName.copy(end, tagName.size());
        end += newValue.copy(end, newValue.size());
        *end++ = '>';
        *end = '\0';
        return 1;
    }
    // The part of the text that the new tag replaces, and what replaces it.
    std::size_t from = remove ? place->open : place->value;
    // Without a closing '>', the rest of the text is replaced and a '>' is written after the new
    // value.
    std::size_t to = place->closed ? place->close + 1 : s.size();
    // The extra character is the '>' written after the value.
    std::size_t insertSize = remove ? 0 : newValue.size() + 1;
    if (!remove && place->closed && s.substr(from, to - from - 1) == newValue)
        return 0;
    std::size_t length = s.size() - (to - from) + insertSize;
    // A change that does not make the text longer is always accepted, even when the text is
    // already over the limit.
    if (length > limit && length > s.size())
        return 0;
    // Moves the tail, terminator included, before the value is written; memmove handles the
    // overlap. In "<A12>x", replacing the value with "7" gives from 2, to 5 and an insert of 2.
    // "x" moves to index 4, and writing "7>" at 2 gives "<A7>x".
    std::memmove(text + from + insertSize, text + to, s.size() - to + 1);
    if (!remove) {
        newValue.copy(text + from, newValue.size());
        text[from + newValue.size()] = '>';
    }
    return 1;
}

TAVRO_API TavroBool C00_SetTagInt(char *text, int32_t max, const char *name, int32_t value,
                                  int32_t def, TavroBool omitDefault)
{
    // Sixteen characters hold any int32 in decimal, its sign and the terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    // With `omitDefault` set, a value equal to `def` removes the tag instead of writing it.
    return C00_SetTagStr(text, max, name, omitDefault && value == def ? "" : number, 1);
}

TAVRO_API TavroBool C00_SetTagFloat(char *text, int32_t max, const char *name, float value,
                                    float def, TavroBool omitDefault)
{
    // "%f" regardless of the locale a program may have set.
    char number[64] = {};
    // The buffer is zero-filled and to_chars may use all but its last byte, so the result always
    // ends in a terminator.
    std::to_chars(number, number + sizeof number - 1, static_cast<double>(value), std::chars_format::fixed, 6);
    return C00_SetTagStr(text, max, name, omitDefault && value == def ? "" : number, 1);
}

TAVRO_API TavroBool C00_SetTagBool(char *text, int32_t max, const char *name, TavroBool value,
                                   TavroBool def, TavroBool omitDefault)
{
    bool on = value != 0;
    // Writes "1" or "0". `def` is compared by truth value, so any nonzero default equals true.
    return C00_SetTagStr(text, max, name, omitDefault && on == (def != 0) ? "" : on ? "1" : "0", 1);
}

TAVRO_API TavroBool C00_DeleteTag(char *text, int32_t max, const char *name)
{
    // Returns 0 when there is no such tag.
    return C00_SetTagStr(text, max, name, "", 1);
}
