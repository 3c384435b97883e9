// Texts of the library's callers (8-bit, in the library's code page) as Qt
// strings and back: the one converter of the suite's Qt windows.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tavro::panels {

// `text` in the library's code page as a Qt string; null is the empty text.
QString fromLibrary(const char *text);
QString fromLibrary(std::string_view text);

// `text` in the library's code page; a character it cannot hold becomes '?'.
std::string toLibrary(const QString &text);

// A name (a path, a file or user name) between the library's code page and
// a Qt string, by the same rule as the library's own calls to the system
// (tavro_text.h): a name the code page cannot hold keeps its escape, so a
// path from a file dialog reaches the same file through the library.
QString fromLibraryName(std::string_view name);
std::string toLibraryName(const QString &name);

}  // namespace tavro::panels
