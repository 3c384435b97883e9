// When a program was installed: the installer's dated backup folders
// ("YYYYMMDD_HHMM", 13 characters) in its folder give the first and the
// last installation or update.
#pragma once

#include <optional>
#include <string>

namespace harvo {

// "YYYY/MM/DD HH:MM", or the oldest and the newest joined by "  -  ";
// nothing when the folder holds no backup folder or the newest time is 0.
std::optional<std::string> installationPeriod(const std::string &folder);

}  // namespace harvo
