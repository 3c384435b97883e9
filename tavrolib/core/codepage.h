// Conversion between UTF-16 and the library's 8-bit code page (the text of
// every exported function), through iconv.
#pragma once

#include <string>
#include <string_view>

namespace tavro::core {

// `text` in the library's code page; a character it cannot hold becomes '?'.
std::string fromUtf16(std::u16string_view text);

// `text`, in the library's code page, as UTF-16; a byte that stands for no
// character becomes '?'.
std::u16string toUtf16(std::string_view text);

}  // namespace tavro::core
