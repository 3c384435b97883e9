// Line breaking and framing of texts.
#include "tavrolib/c00_text.h"

#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"

namespace {

// Texts this long or longer are returned unframed, and the result buffer holds this limit plus the
// two frame characters.
constexpr std::size_t kFramedLimit = 100;

}  // namespace

// Writes `text` in lines of at most `width` characters, with `newline` (or "\r\n") between them,
// and returns the number of lines. A `width` of 0 or less puts the whole text on one line.
TAVRO_API int32_t C00_StringWrap(char *out, const char *text, int32_t max, int32_t width,
                                 const char *newline)
{
    if (!out)
        return 0;
    std::string_view rest = tavro::text::boundedView(text);
    std::string_view lineBreak = newline ? std::string_view(newline) : std::string_view("\r\n");
    tavro::text::BoundedWriter<char> writer(out, tavro::text::limitOf(max));
    int32_t lines = 0;
    // The first line is always written. Later lines are written only while the writer still
    // reports room.
    while (!rest.empty() && (lines == 0 || writer.room() > 0)) {
        if (lines > 0)
            writer.put(lineBreak);
        std::string_view line = rest;
        std::size_t next = rest.size();
        auto limit = static_cast<std::size_t>(width);
        if (width > 0 && rest.size() > limit) {
            // A blank right after the limit still lets the line fill it.
            std::size_t blank = rest.substr(0, limit + 1).rfind(' ');
            // A blank at position 0 is not used as a break, so the line is cut hard at `width`
            // instead. For "aaa bbb" with width 5, the blank at 3 gives "aaa" and the next line
            // starts at 4 with "bbb".
            bool atBlank = blank != std::string_view::npos && blank > 0;
            line = rest.substr(0, atBlank ? blank : limit);
            next = atBlank ? blank + 1 : limit;
        }
        writer.put(line);
        rest.remove_prefix(next);
        ++lines;
    }
    writer.finish();
    return lines;
}

// `kind` 1 adds only `left`, 2 adds only `right`, and 3 adds both, so "ab" with kind 3 and '[' ']'
// gives "[ab]". Any other kind, or a text of 100 characters or more, returns `text` itself.
TAVRO_API const char *C00_StrSMezerami(const char *text, int32_t kind, char left, char right)
{
    static tavro::ResultBuffer<kFramedLimit + 2> framed;
    std::string_view s = tavro::text::boundedView(text, kFramedLimit);
    if (s.size() >= kFramedLimit || kind < 1 || kind > 3)
        return text;
    char buf[kFramedLimit + 2];
    std::size_t n = 0;
    if (kind != 2)
        buf[n++] = left;
    n += s.copy(buf + n, s.size());
    if (kind != 1)
        buf[n++] = right;
    return framed.set(std::string_view(buf, n));
}
