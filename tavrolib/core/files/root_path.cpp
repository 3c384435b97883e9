// Module C00: the root of a path and the kind of drive it lies on.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/system/drive_type.h"
#include "core/files/path_text.h"
#include "core/frame/result_buffer.h"

using namespace tavro::paths;

namespace {

struct Separators {
    bool backslash;
    bool slash;
    bool is(char c) const { return (c == '\\' && backslash) || (c == '/' && slash); }
};

// "\\?\UNC\server\..." is "\\server\...", "\\?\X:\..." is "X:\...".
std::string withoutLongPrefix(std::string_view path)
{
    if (path.starts_with("\\\\?\\UNC\\"))
        return "\\\\" + std::string(path.substr(8));
    if (path.starts_with("\\\\?\\"))
        return std::string(path.substr(4));
    return std::string(path);
}

// The separator a root is completed with: the path's own, else a backslash
// when backslashes count (drive roots are written "X:\"), else a slash.
char completion(std::string_view path, Separators seps)
{
    for (char c : path)
        if (seps.is(c))
            return c;
    return seps.backslash ? '\\' : '/';
}

// The root with its trailing separator.
std::string rootOf(std::string_view path, Separators seps)
{
    char sep = completion(path, seps);
    bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (path.size() == 1 && letter)
        return std::string(path) + ':' + sep;
    if (hasDrive(path))
        return std::string(path.substr(0, 2)) + (path.size() > 2 && seps.is(path[2]) ? path[2] : sep);
    if (path.empty() || !seps.is(path[0]))
        return {};
    if (path.size() < 2 || !seps.is(path[1]))
        return std::string(1, path[0]);
    // Two separators, the server name and one separator after it.
    std::size_t end = 2;
    while (end < path.size() && !seps.is(path[end]))
        ++end;
    return std::string(path.substr(0, end)) + (end < path.size() ? path[end] : sep);
}

}  // namespace

const char *C00_GetRootPath(const char *path, TavroBool withSeparator, TavroBool backslash, TavroBool slash,
                            int32_t *driveType)
{
    static tavro::ResultBuffer<kMaxPath> result;
    Separators seps{(backslash & 1) != 0, (slash & 1) != 0};
    if (!seps.backslash && !seps.slash)
        seps = {true, true};
    std::string text = withoutLongPrefix(tavro::text::view(path));
    std::string root = text.size() >= kMaxPath ? std::string() : rootOf(text, seps);
    if (driveType)
        *driveType = root.empty() ? 0 : tavro::drives::driveTypeOf(root);
    if (!(withSeparator & 1) && root.size() > 1 && seps.is(root.back()))
        root.pop_back();
    return result.set(root);
}

int32_t C00_GetDriveType(const char *path)
{
    return tavro::drives::driveTypeOf(tavro::text::view(path));
}
