#include "core/files/path_text.h"

#include "platform/local_path.h"

#include <algorithm>

namespace tavro::paths {

namespace {

enum Kind : int32_t {
    kName = 0,
    kNameWithoutExtension = 1,
    kExtension = 2,
    kFolder = 10,
    kFolderWithoutSeparator = 11,
    kAsFolder = 20,
    kAsFolderWithoutSeparator = 21,
};

// The separator a result is written with: the first one of the path, '/'
// when it has none, unless the kind forces one.
char separatorFor(std::string_view path, int32_t kind)
{
    if (kind & kForceSlash)
        return '/';
    if (kind & kForceBackslash)
        return '\\';
    std::size_t at = path.find_first_of("/\\");
    return at == std::string_view::npos ? '/' : path[at];
}

// Where the search for separators and points begins: a path that begins
// with a point keeps its first two characters (".", "..") out of it.
std::size_t searchStart(std::string_view path)
{
    return path.starts_with('.') ? std::min<std::size_t>(2, path.size()) : 0;
}

// The last separator at or after searchStart, or npos.
std::size_t lastSeparator(std::string_view path)
{
    std::size_t from = searchStart(path);
    for (std::size_t i = path.size(); i > from; --i)
        if (isSeparator(path[i - 1]))
            return i - 1;
    return std::string_view::npos;
}

// Where the last component begins: after the last separator, or after a
// drive.
std::size_t componentStart(std::string_view path)
{
    std::size_t sep = lastSeparator(path);
    if (sep != std::string_view::npos)
        return sep + 1;
    return hasDrive(path) ? 2 : 0;
}

std::string nameKind(std::string_view path, int32_t kind)
{
    std::size_t begin = componentStart(path);
    std::size_t point = extensionStart(path);
    if (kind == kExtension)
        return point == std::string_view::npos ? std::string() : std::string(path.substr(point + 1));
    std::size_t end = path.size();
    if (kind == kNameWithoutExtension && point != std::string_view::npos)
        end = point;
    else if (point + 1 == path.size())
        end = point;  // a trailing point
    return std::string(path.substr(begin, end - begin));
}

// Whether kinds 20 and 21 take the path: it begins with a point, a drive,
// a separator (an absolute path here) or two of them (UNC).
bool acceptedAsFolder(std::string_view path)
{
    return path.starts_with('.') || hasDrive(path) || (!path.empty() && isSeparator(path[0]));
}

// The folder part: up to the last separator, a run of separators at its
// end written as one (a run that begins the path stays: "/", "\\").
std::string_view folderPart(std::string_view path)
{
    std::size_t sep = lastSeparator(path);
    if (sep == std::string_view::npos)
        return {};
    std::size_t end = sep + 1;
    while (end > 1 && isSeparator(path[end - 2]))
        --end;
    return end == 1 ? path.substr(0, sep + 1) : path.substr(0, end);
}

// `path` without its trailing separators, but never without a separator
// that begins it.
std::string_view withoutTrailingSeparators(std::string_view path)
{
    std::size_t end = path.size();
    while (end > 1 && isSeparator(path[end - 1]))
        --end;
    if (end == 1 && isSeparator(path[0]))
        return path.substr(0, path.size() > 1 && isSeparator(path[1]) ? 2 : 1);
    return path.substr(0, end);
}

std::string selected(std::string_view path, int32_t kind)
{
    switch (kind) {
    case kName:
    case kNameWithoutExtension:
    case kExtension:
        return nameKind(path, kind);
    case kFolder:
        return std::string(folderPart(path));
    case kFolderWithoutSeparator: {
        std::string_view folder = folderPart(path);
        return folder.size() > 1 ? std::string(withoutTrailingSeparators(folder)) : std::string();
    }
    case kAsFolder: {
        if (!acceptedAsFolder(path))
            return {};
        std::string_view trimmed = withoutTrailingSeparators(path);
        return std::string(trimmed) + (isSeparator(trimmed.back()) ? "" : "/");
    }
    case kAsFolderWithoutSeparator:
        return acceptedAsFolder(path) ? std::string(withoutTrailingSeparators(path)) : std::string();
    default:
        return {};
    }
}

}  // namespace

bool hasDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string splitPath(std::string_view path, int32_t kind)
{
    if (path.size() >= kMaxPath)
        return {};
    char separator = separatorFor(path, kind);
    std::string result = selected(path, kind & ~(kForceSlash | kForceBackslash));
    std::replace_if(result.begin(), result.end(), isSeparator, separator);
    return result;
}

std::string_view lastComponent(std::string_view path)
{
    std::size_t sep = path.find_last_of("/\\");
    if (sep != std::string_view::npos)
        return path.substr(sep + 1);
    return hasDrive(path) ? path.substr(2) : path;
}

// The point that begins the extension: the last point of the last
// component, unless it is the component's first character (a hidden name
// here) or lies in the first characters that a path beginning with a point
// keeps out of the search. An absolute index, or npos.
std::size_t extensionStart(std::string_view path)
{
    std::size_t begin = componentStart(path);
    std::string_view name = path.substr(begin);
    std::size_t point = name.rfind('.');
    if (name == "." || name == ".." || point == std::string_view::npos || point == 0 ||
        begin + point < searchStart(path))
        return std::string_view::npos;
    return begin + point;
}

std::string_view withoutTrailingSeparator(std::string_view path)
{
    if (path.size() > 1 && isSeparator(path.back()))
        path.remove_suffix(1);
    return path;
}

std::string localPath(std::string_view path)
{
    return platform::localFilePath(path);
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && !isSeparator(path.back()))
        path += '/';
    std::replace(path.begin(), path.end(), '\\', '/');
    return path + std::string(name);
}

}  // namespace tavro::paths
