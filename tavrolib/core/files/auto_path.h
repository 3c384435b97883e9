// The path system's lookup of a relative file name in the program's
// automatic path (C04_FileNameInAutoPath).
#pragma once

#include <string>
#include <string_view>

namespace tavro::hooks {

// The file that a relative `name` stands for; `name` itself when the path
// system knows no other.
std::string fileNameInAutoPath(std::string_view name);

}  // namespace tavro::hooks
