// [Libraries]: the versions of the libraries the suite stands on: Qt (the
// one running and the one built against), libcurl with its TLS and SSH
// parts, the C library, and FFmpeg's libraries as installed (the version
// in the file name the library's link points to).
#pragma once

#include "report/machine_files.h"

#include <string>

namespace harvo::linux_facts {

void writeLibraries(std::string &out, const SystemRoots &roots);

// The version of the installed shared library `name` ("libavformat"), from
// the longest file name "name.so.X.Y.Z" in the library folders under
// roots.usr; empty when none is there.
std::string installedLibraryVersion(const SystemRoots &roots, const std::string &name);

}  // namespace harvo::linux_facts
