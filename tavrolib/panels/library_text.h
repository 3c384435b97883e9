// Texts of the library's callers (8-bit, in the library's code page) as Qt
// strings and back.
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

}  // namespace tavro::panels
