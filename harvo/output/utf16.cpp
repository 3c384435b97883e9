/*
 * Converts the report's 8-bit text, held in the library's code page, to UTF-16 little-endian bytes
 * or to UTF-8, and converts UTF-8 to UTF-16 little-endian. Each code-page conversion builds a
 * 256-entry table by asking C00_CharToWide once per byte value, then maps every input byte through
 * it. convertReportToUtf16 reads a whole work file and writes it back as utf16Report() gives it.
 */
#include "output/utf16.h"

#include "tool/files.h"

#include "tavrolib/c00_text.h"

#include <QString>
#include <array>

namespace harvo {

namespace {

// The UTF-16 unit of every byte of the library's current code page.
std::array<char16_t, 256> codePageTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[static_cast<std::size_t>(byte)] = C00_CharToWide(static_cast<char>(byte));
    return table;
}

}  // namespace

std::string utf16Text(std::string_view text)
{
    // The table is rebuilt on every call, so each conversion uses the code page that is current at
    // that moment.
    const std::array<char16_t, 256> table = codePageTable();
    std::string wide;
    wide.reserve(2 * text.size());
    for (char c : text) {
        // The cast to unsigned char makes bytes 0x80 and above index entries 128 to 255 instead of
        // going negative.
        const char16_t unit = table[static_cast<unsigned char>(c)];
        // Low byte first: a unit 0x010D becomes the bytes 0x0D, 0x01.
        wide += static_cast<char>(unit & 0xFF);
        wide += static_cast<char>(unit >> 8);
    }
    return wide;
}

std::string utf8Text(std::string_view text)
{
    const std::array<char16_t, 256> table = codePageTable();
    std::u16string units;
    units.reserve(text.size());
    for (char c : text)
        units += table[static_cast<unsigned char>(c)];
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toUtf8().toStdString();
}

std::string utf16FromUtf8(std::string_view text)
{
    const QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::string bytes;
    bytes.reserve(2 * static_cast<std::size_t>(wide.size()));
    for (QChar unit : wide) {
        bytes += static_cast<char>(unit.unicode() & 0xFF);
        bytes += static_cast<char>(unit.unicode() >> 8);
    }
    return bytes;
}

std::string utf16Report(std::string_view text)
{
    return "\xFF\xFE" + utf16Text(text);
}

bool convertReportToUtf16(const std::string &file)
{
    const tavro::platform::BinaryFile source(file);
    if (!source.isOpen())
        return false;
    std::string text(static_cast<std::size_t>(source.size()), '\0');
    if (!source.read(0, text.data(), text.size()))
        return false;
    return tavro::platform::writeFile(file, utf16Report(text));
}

}  // namespace harvo
