// Cleaning file names of forbidden characters, and path separators.
#include "tavrolib/c00_text.h"

#include "core/text/bounds.h"

#include <algorithm>
#include <string_view>

namespace {

// Names longer than this are cut to this many characters before cleaning.
constexpr std::size_t kNameCapacity = 260;

// The characters each kind removes.
std::string_view forbidden(int32_t kind)
{
    // Kinds 0 and 1 also remove separators, colons and points. Kinds 2 and 3 remove only
    // wildcards, angle brackets, bars and quotes, and kind 4 only "<|>". Any other kind removes
    // nothing.
    switch (kind) {
    case 0:
    case 1: return "<|>?*\"/\\:.";
    case 2:
    case 3: return "<|>?*\"";
    case 4: return "<|>";
    default: return {};
    }
}

}  // namespace

TAVRO_API int32_t C00_FileNameCorrection(char *out, const char *name, int32_t kind, int32_t max)
{
    if (!out)
        return 0;
    // A copy first: `out` may be `name`.
    char source[kNameCapacity + 1];
    std::string_view in = tavro::text::boundedView(name, kNameCapacity);
    in.copy(source, in.size());
    in = std::string_view(source, in.size());

    std::string_view removed = forbidden(kind);
    // Kind 1 keeps the last point so the extension survives. For example, "a.b.txt" becomes
    // "ab.txt".
    std::size_t keepPoint = kind == 1 ? in.rfind('.') : std::string_view::npos;
    // Kind 3 keeps a pair of quotes around the whole name. For example, "\"a*b\"" becomes
    // "\"ab\"", while a lone quote inside is still removed.
    bool keepQuotes = kind == 3 && in.size() >= 2 && in.front() == '"' && in.back() == '"';
    tavro::text::BoundedWriter<char> writer(out, tavro::text::limitOf(max));
    for (std::size_t i = 0; i < in.size(); ++i) {
        bool kept = removed.find(in[i]) == std::string_view::npos || i == keepPoint ||
                    (keepQuotes && (i == 0 || i + 1 == in.size()));
        if (kept)
            writer.put(in[i]);
    }
    return static_cast<int32_t>(writer.finish());
}

// Turns every separator into the chosen one and appends that separator when the path does not
// already end with it and there is room. For example, "a\\b" with `backslash` off becomes "a/b/".
TAVRO_API char *C00_PathSlashCorrection(char *path, int32_t max, TavroBool backslash)
{
    if (!path)
        return path;
    char to = backslash ? '\\' : '/';
    char from = backslash ? '/' : '\\';
    std::size_t length = tavro::text::boundedLength(path, tavro::text::limitOf(max));
    std::replace(path, path + length, from, to);
    // An empty path stays empty: a separator alone would name the root.
    if (length > 0 && path[length - 1] != to && length < tavro::text::limitOf(max)) {
        path[length] = to;
        path[length + 1] = '\0';
    }
    return path;
}
