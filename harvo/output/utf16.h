// The finished report is UTF-16 little-endian with a byte-order mark, in
// HTML and in plain text alike. Its 8-bit text is converted through the
// library's code page (Windows-1250 by default), so Czech letters stay
// Czech letters. The report's UTF-8 form converts by the same table.
#pragma once

#include <string>
#include <string_view>

namespace harvo {

// `text` (8-bit, the library's code page) as UTF-16 little-endian bytes.
std::string utf16Text(std::string_view text);

// `text` (8-bit, the library's code page) as UTF-8, for the report's plain
// UTF-8 form.
std::string utf8Text(std::string_view text);

// UTF-8 `text` as UTF-16 little-endian bytes; invalid sequences become
// replacement characters.
std::string utf16FromUtf8(std::string_view text);

// utf16Text() behind the byte-order mark.
std::string utf16Report(std::string_view text);

// Replaces the 8-bit file `file` by its UTF-16 form (written beside it and
// renamed over it); false when it cannot be read or written, the file then
// stays as it was.
bool convertReportToUtf16(const std::string &file);

}  // namespace harvo
