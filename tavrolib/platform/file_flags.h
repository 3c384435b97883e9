// The archive and system flags of a file, kept as the extended attributes
// "user.tavro.archive" and "user.tavro.system" (present = set). On a file
// system without user extended attributes a flag reads as absent and
// setting it changes nothing.
#pragma once

#include <string>

namespace tavro::platform {

enum class FileFlag { Archive, System };

bool hasFileFlag(const std::string &path, FileFlag flag);

// Sets or clears the flag; true when it is so afterwards, or when the file
// system keeps no flags.
bool setFileFlag(const std::string &path, FileFlag flag, bool on);

// The same for an open file.
bool setFileFlag(int fd, FileFlag flag, bool on);

// Copies both flags from one open file to another.
void copyFileFlags(int fromFd, int toFd);

}  // namespace tavro::platform
