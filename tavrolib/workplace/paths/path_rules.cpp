/*
 * Text rules for the paths the path system forms and stores: absolute-path tests for the POSIX,
 * drive and network forms, a ".." step check, the plain-name test, name cleaning through
 * C00_FileNameCorrection, and cutting a path to its folder. folderOf applies the absolute,
 * parent-step and length tests before splitting, so a folder it returns never holds a ".." step or
 * a relative start.
 */
#include "workplace/paths/path_rules.h"

#include "core/files/path_text.h"
#include "tavrolib/c00_text.h"

#include <algorithm>

namespace tavro::pathsys {

namespace {

// Split kinds for paths::splitPath (whole path as folder, or the folder part of a file); the last
// is the correction kind for C00_FileNameCorrection.
constexpr int32_t kAsFolder = 20;
constexpr int32_t kFolderPart = 10;
constexpr int32_t kCleanFileName = 0;

std::size_t countSeparators(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), paths::isSeparator));
}

// "\\server\share\..." and the "\\?\" forms.
bool isAbsoluteNetworkPath(std::string_view path)
{
    std::size_t separators = countSeparators(path);
    // Example: "\\?\C:\a\b" has five separators, more than four, so it is absolute; "\\?\C:\a" has
    // four and is not.
    if (path.size() > 2 && path[2] == '?')
        return separators > (path.size() > 5 && path[5] == ':' ? 4u : 5u);
    // "\\server\share\x" has four separators and is absolute; "\\server\share" has three and is
    // not.
    return separators > 3;
}

}  // namespace

bool isAbsolutePath(std::string_view path)
{
    if (path.starts_with('/'))
        return true;
    if (paths::hasDrive(path))
        return path.size() > 2 && paths::isSeparator(path[2]) && countSeparators(path.substr(2)) >= 2;
    if (path.size() >= 2 && paths::isSeparator(path[0]) && paths::isSeparator(path[1]))
        return isAbsoluteNetworkPath(path);
    return false;
}

bool hasParentStep(std::string_view path)
{
    std::size_t begin = 0;
    // Running to begin == size also checks the empty last component after a trailing separator;
    // begin = size + 1 ends the loop.
    while (begin <= path.size()) {
        std::size_t end = path.find_first_of("/\\", begin);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(begin, end - begin) == "..")
            return true;
        begin = end + 1;
    }
    return false;
}

bool isPlainName(std::string_view name)
{
    // An empty name passes.
    return name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

std::string cleanedName(std::string_view name, std::size_t max)
{
    // The input is cut to kMaxPath first. A negative length from the correction gives an empty
    // name.
    std::string source(name.substr(0, paths::kMaxPath));
    std::string out(source.size() + 1, '\0');
    int32_t length = C00_FileNameCorrection(out.data(), source.c_str(), kCleanFileName,
                                            static_cast<int32_t>(source.size()));
    out.resize(static_cast<std::size_t>(std::max(length, 0)));
    return out.substr(0, max);
}

std::string withoutSeparators(std::string_view name)
{
    std::string out(name);
    std::erase_if(out, paths::isSeparator);
    return out;
}

std::string folderOf(std::string_view path, bool isFile)
{
    if (!isAbsolutePath(path) || hasParentStep(path) || path.size() >= kMaxStored)
        return {};
    std::string folder = paths::splitPath(path, isFile ? kFolderPart : kAsFolder);
    // Checked again because the split result can be longer than the checked path.
    return folder.size() < kMaxStored ? folder : std::string();
}

}  // namespace tavro::pathsys
