// Windows file attributes of paths of this system (see c00_files.h for how
// each one is kept).
#pragma once

#include <cstdint>
#include <string>

namespace tavro::files {

inline constexpr uint32_t kReadOnly = 0x1;
inline constexpr uint32_t kHidden = 0x2;
inline constexpr uint32_t kSystem = 0x4;
inline constexpr uint32_t kDirectory = 0x10;
inline constexpr uint32_t kArchive = 0x20;
inline constexpr uint32_t kNormal = 0x80;

// The attributes of `path`; -1 when nothing is there.
int32_t attributesOf(const std::string &path);

// Sets read-only, system and archive as `attributes` say; hidden follows
// the name and stays. True when all of them hold afterwards.
bool setAttributes(const std::string &path, uint32_t attributes);

}  // namespace tavro::files
