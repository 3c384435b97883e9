// The rules the path system applies to the paths and names it forms.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::pathsys {

// Results of the path system stay below 260 characters; the stored paths
// (executable, user and shared path) below 300.
inline constexpr std::size_t kMaxResult = 260;
inline constexpr std::size_t kMaxStored = 300;

// Whether `path` is absolute: a POSIX path beginning with '/'; or, as text
// only, a drive letter and a colon followed by at least two separators, or
// a path beginning with two separators that has more than three separators
// (more than four after "\\?\X:", more than five after another "\\?").
bool isAbsolutePath(std::string_view path);

// Whether one of the components of `path` (separated by '/' or '\') is "..".
bool hasParentStep(std::string_view path);

// Whether `name` can stand as one component inside a folder: no separator,
// and not "." or "..".
bool isPlainName(std::string_view name);

// `name` cleaned of the characters that may not stand in a file name
// (C00_FileNameCorrection kind 0) and cut to `max` characters.
std::string cleanedName(std::string_view name, std::size_t max);

// `name` without '/' and '\', for names that become part of a file name.
std::string withoutSeparators(std::string_view name);

// `path` as a folder with one trailing separator; with `isFile` its folder
// part. Empty for a relative path, one with a ".." step and one that reaches
// kMaxStored characters.
std::string folderOf(std::string_view path, bool isFile);

}  // namespace tavro::pathsys
