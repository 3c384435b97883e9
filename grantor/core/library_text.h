// Texts between Qt and the library. The library's texts are 8-bit in its
// code page (tavro::panels::toLibrary / fromLibrary); paths are the file
// system's bytes.
#pragma once

#include "panels/library_text.h"

#include <QString>
#include <string>

namespace grantor {

// A path as the file system names it (UTF-8 bytes), and back.
std::string toPath(const QString &path);
QString fromPath(const std::string &path);

}  // namespace grantor
