// Texts between Qt and the library: the library's texts are 8-bit in its
// code page (Windows-1250 by default), paths are the file system's bytes.
#pragma once

#include <QString>
#include <string>

namespace grantor {

// A text for the library (panels, the error channel), in its code page.
std::string toLibraryText(const QString &text);

// A text of the library, from its code page.
QString fromLibraryText(const std::string &text);

// A path as the file system names it (UTF-8 bytes), and back.
std::string toPath(const QString &path);
QString fromPath(const std::string &path);

}  // namespace grantor
