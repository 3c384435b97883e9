// The version-code override of C00_GetWindowsInfo: a code stored for this
// computer in "wvemu/wv.ini" of the local application data folder.
#pragma once

#include <cstdint>

namespace tavro::sysinfo {

// With `switchCode` not 0, stores it for this computer and returns it;
// otherwise the code stored for this computer, or 0.
int32_t versionOverride(int32_t switchCode);

}  // namespace tavro::sysinfo
