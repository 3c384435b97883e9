// Drive types in the numbering of Windows, for paths of this system.
#pragma once

#include "platform/volumes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::drives {

enum DriveType : int32_t {
    kUnknown = 0,
    kNoRoot = 1,
    kRemovable = 2,
    kFixed = 3,
    kRemote = 4,
    kOptical = 5,
    kMemory = 6,
};

// The mount that holds a path text (an empty path: the current folder);
// nothing for a drive letter, which names no place here, or a path of 260
// characters or more.
std::optional<platform::MountEntry> mountOfPath(std::string_view path);

// The drive type of the mount that holds `path`: a drive letter names no
// place here (kNoRoot), a UNC path is remote, an empty path is the current
// folder.
int32_t driveTypeOf(std::string_view path);

// The drive type of one mount.
int32_t driveTypeOfMount(const platform::MountEntry &mount);

}  // namespace tavro::drives
