/*
 * Converts report text in the library's current code page into UTF-16 little-endian with a byte
 * order mark. It works either on a string or by rewriting a file in place under the same name.
 */
#include "core/utf16.h"

#include "platform/binary_file.h"
#include "platform/files.h"

#include "tavrolib/c00_text.h"

#include <array>

namespace harvo {

namespace {

// The UTF-16 unit of every byte of the library's current code page.
std::array<char16_t, 256> codePageTable()
{
    // Built again on each conversion from the library's current code page, one UTF-16 unit per
    // possible byte.
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[static_cast<std::size_t>(byte)] = C00_CharToWide(static_cast<char>(byte));
    return table;
}

}  // namespace

std::string utf16Report(std::string_view text)
{
    const std::array<char16_t, 256> table = codePageTable();
    std::string wide;
    wide.reserve(2 * text.size() + 2);
    // Writes the byte order mark FF FE first. Each input byte then becomes one unit written low
    // byte first; for example, unit 0x00E9 becomes E9 00.
    wide += "\xFF\xFE";
    for (char c : text) {
        const char16_t unit = table[static_cast<unsigned char>(c)];
        wide += static_cast<char>(unit & 0xFF);
        wide += static_cast<char>(unit >> 8);
    }
    return wide;
}

bool convertReportToUtf16(const std::string &file)
{
    const tavro::platform::BinaryFile source(file);
    if (!source.isOpen())
        return false;
    std::string text(static_cast<std::size_t>(source.size()), '\0');
    if (!source.read(0, text.data(), text.size()))
        return false;
    // The converted text replaces the file under the same name. A failed open, read or write
    // returns false.
    return tavro::platform::writeFile(file, utf16Report(text));
}

}  // namespace harvo
