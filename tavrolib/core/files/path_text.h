// Paths as texts: how the file functions of module C00 read and split them.
//
// Both '/' and '\' separate folders in what is read (data and scripts written
// on Windows use '\'). A drive "X:" and the UNC prefix "\\" are recognised as
// text but name no place on this system. Paths of 260 characters or more are
// refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::paths {

inline constexpr std::size_t kMaxPath = 260;

// Kind bits of C00_ZjistiCestuJmeno that choose the separator written.
inline constexpr int32_t kForceSlash = 0x40000000;
inline constexpr int32_t kForceBackslash = 0x20000000;

inline bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// "X:" at the start of a path.
bool hasDrive(std::string_view path);

// The part of `path` selected by `kind` (C00_ZjistiCestuJmeno).
std::string splitPath(std::string_view path, int32_t kind);

// The last component: what follows the last separator (or the colon of a
// drive), as it stands. Unlike splitPath, every separator counts.
std::string_view lastComponent(std::string_view path);

// The index of the point that begins the extension of the last component
// (see C00_ZjistiCestuJmeno kind 2), or npos.
std::size_t extensionStart(std::string_view path);

// `path` without one trailing separator.
std::string_view withoutTrailingSeparator(std::string_view path);

// A path text as a path of this system: '\' becomes '/'; when no file of
// that name exists but one whose name differs only in letter case does,
// that one.
std::string localPath(std::string_view path);

// `folder` and `name` joined by one '/'.
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace tavro::paths
