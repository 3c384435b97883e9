// Replacing occurrences of a text, or of single characters, in a copy.
#include "tavrolib/c00_text.h"

#include "core/text/bounds.h"
#include "core/text/search.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// The size of each intermediate buffer in C00_ReplaceMulticharsInStr; every pass except the last
// is cut to this length.
constexpr std::size_t kStepCapacity = 1500;

// `text` with every occurrence of `what` before the first `stop` replaced.
std::string replaced(std::string_view text, std::string_view what, std::string_view by, char stop,
                     int32_t flags)
{
    // Only the part before `stop` is searched. The rest of `text`, from the end of the last match
    // on, is appended unchanged, so "a-b|c-d" with "-" replaced by "+" and stop '|' gives
    // "a+b|c-d". Matches never overlap, and an empty `what` returns `text` unchanged.
    std::string_view searched = stop == '\0' ? text : text.substr(0, text.find(stop));
    std::string result;
    std::size_t from = 0;
    for (std::size_t at; !what.empty() &&
                         (at = tavro::text::findPattern(searched, what, flags, from).at) != std::string_view::npos;
         from = at + what.size()) {
        result.append(searched.substr(from, at - from));
        result.append(by);
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace

TAVRO_API int32_t C00_ReplaceStrInStr(const char *what, const char *by, char *out,
                                      const char *text, int32_t max, char stop, int32_t flags)
{
    if (!out)
        return 0;
    try {
        using tavro::text::boundedView;
        std::string result = replaced(boundedView(text), boundedView(what), boundedView(by), stop, flags);
        tavro::text::BoundedWriter<char> writer(out, tavro::text::limitOf(max));
        writer.put(result);
        // Returns 1 when the whole result fitted, or otherwise minus the number of characters cut:
        // a 12-character result with 10 written gives -2.
        std::size_t lost = result.size() - writer.finish();
        return lost == 0 ? 1 : -static_cast<int32_t>(std::min<std::size_t>(lost, INT32_MAX));
    } catch (...) {
        out[0] = '\0';
        return 0;
    }
}

TAVRO_API int32_t C00_ReplaceMulticharsInStr(const char *chars, const char *by, char *out,
                                             const char *text, int32_t max, char stop,
                                             int32_t flags)
{
    // Each character of `chars` is replaced in turn. Every pass reads the previous pass's output.
    std::string_view each = tavro::text::boundedView(chars);
    if (each.empty())
        return C00_ReplaceStrInStr("", by, out, text, max, stop, flags);
    char steps[2][kStepCapacity + 1];
    const char *current = text;
    int32_t result = 1;
    for (std::size_t i = 0; i < each.size(); ++i) {
        const char what[2] = {each[i], '\0'};
        bool last = i + 1 == each.size();
        // Passes alternate between the two step buffers by i % 2, so no pass reads and writes the
        // same buffer. Only the last pass writes to `out` and uses `max`: for "ab", pass 0 writes
        // steps[0] and pass 1 writes `out`.
        char *target = last ? out : steps[i % 2];
        int32_t step = C00_ReplaceStrInStr(what, by, target, current, last ? max : static_cast<int32_t>(kStepCapacity),
                                           stop, flags);
        // Keeps the first result other than 1, so the earliest truncation or failure is what gets
        // reported.
        if (result == 1)
            result = step;
        current = target;
    }
    return result;
}
