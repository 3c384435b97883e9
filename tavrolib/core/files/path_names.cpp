// Module C00: splitting paths and deriving names from them.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/path_text.h"
#include "core/text/bounds.h"
#include "core/text/out.h"

#include <cstring>

using namespace tavro::paths;
using tavro::text::deliver;
using tavro::text::view;

namespace {

// Kinds of `splitPath`: folder with its separator, extension, and the path normalised as a folder.
constexpr int32_t kKindFolder = 10;
constexpr int32_t kKindExtension = 2;
constexpr int32_t kKindAsFolder = 20;
constexpr std::size_t kMaxExtension = 50;

enum ModifyKind : int32_t { kAsIs = 0, kShort = 1, kQuoted = 2, kQuotedWithBlank = 3 };

}  // namespace

const char *C00_ZjistiCestuJmeno(const char *path, int32_t kind, char *out, int32_t max)
{
    // This buffer belongs to this function alone and is shared by all of its calls. A negative
    // `max` means 260.
    static tavro::ResultBuffer<kMaxPath> result;
    return deliver(splitPath(view(path), kind), out, max < 0 ? static_cast<int32_t>(kMaxPath) : max, result);
}

const char *C00_GetPath(const char *path, char *out, int32_t max)
{
    return C00_ZjistiCestuJmeno(path, kKindFolder, out, max);
}

char *C00_StrFolderCorrection(char *path)
{
    if (!path)
        return nullptr;
    // Kind 20 rewrites the path in place to end with exactly one separator, or empties it when it
    // does not begin with a point, drive or separator. For example, "/a/b//" becomes "/a/b/" and
    // "abc" becomes "".
    std::string folder = splitPath(tavro::text::boundedView(path, kMaxPath), kKindAsFolder);
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return path;
}

const char *C00_GetFileFolderFromPath(const char *path, char *out, int32_t max)
{
    static tavro::ResultBuffer<kMaxPath> result;
    std::string_view text = view(path);
    if (text.size() >= kMaxPath)
        return deliver("", out, max, result);
    // One trailing separator is dropped first, so "/a/b/" gives "b".
    return deliver(lastComponent(withoutTrailingSeparator(text)), out, max, result);
}

const char *C00_GetParentFolder(const char *path)
{
    static tavro::ResultBuffer<kMaxPath> result;
    std::string_view text = view(path);
    if (text.size() >= kMaxPath)
        return result.set("");
    // Paths of two characters or fewer, such as "C:" or "/", are their own parent.
    if (text.size() <= 2)
        return result.set(text);
    std::string_view trimmed = withoutTrailingSeparator(text);
    // The parent keeps its trailing separator. For example, "/a/b/" gives "/a/".
    return result.set(trimmed.substr(0, trimmed.size() - lastComponent(trimmed).size()));
}

const char *C00_ExtensionChange(const char *path, const char *ext)
{
    static tavro::ResultBuffer<kMaxPath> result;
    std::string_view text = view(path);
    std::string_view extension = view(ext);
    // With no extension, `extensionStart` returns npos and the whole text is kept. For example,
    // "a.txt" with "md" gives "a.md", and an empty `ext` removes the extension.
    std::string changed(text.substr(0, extensionStart(text)));
    if (!extension.empty() && !extension.starts_with('.'))
        changed += '.';
    changed += extension;
    return result.set(text.size() >= kMaxPath || changed.size() > kMaxPath ? std::string() : changed);
}

TavroBool C00_TestExtension(const char *path, const char *ext)
{
    std::string_view wanted = view(ext);
    if (wanted.starts_with('.'))
        wanted.remove_prefix(1);
    std::string actual = splitPath(view(path), kKindExtension);
    // The leading point of `ext` is optional, and both sides are cut to 50 characters before a
    // case-blind comparison.
    return tavro::text::equalNoCase(tavro::text::cut(actual, kMaxExtension), tavro::text::cut(wanted, kMaxExtension));
}

const char *C00_ModifyPathName(const char *path, char *out, int32_t max, int32_t kind)
{
    std::string_view text = view(path);
    switch (kind) {
    case kShort:
        // Names have no short form here: the short form is the name itself.
        return out ? tavro::text::copyOut(text, out, max, kMaxPath) : path;
    case kQuoted:
    case kQuotedWithBlank: {
        // Kind 2 always adds quotes, while kind 3 adds them only around a path that contains a
        // blank. Both return null, so the result exists only in `out`.
        bool quote = kind == kQuoted || text.find(' ') != std::string_view::npos;
        if (out)
            tavro::text::copyOut(quote ? "\"" + std::string(text) + "\"" : std::string(text), out, max, kMaxPath + 2);
        return nullptr;
    }
    default:
        // Any other kind returns `path` unchanged and writes nothing to `out`.
        return path;
    }
}
