// Comparing files by write time and version, and telling executables
// apart; the rules of C00_CompareFileWriteTime, C00_CompareFileVersions and
// C00_TestExecFileType for paths of this system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::files {

int32_t compareWriteTimes(const std::string &a, const std::string &b);

int32_t compareVersions(const std::string &a, const std::string &b, bool withTime);

int32_t executableKind(const std::string &path, std::string_view name);

}  // namespace tavro::files
