// Conversion between UTF-16, UTF-8 and the library's 8-bit code page (the
// text of every exported function), through iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::core {

// The conversion settings: the code page of the library's 8-bit texts as a
// Windows code page number (0: the ANSI code page, Windows-1250) and the
// flags of the two directions, which are kept for the callers that read them.
struct ConversionSettings {
    int32_t codePage = 0;
    uint32_t toWideFlags = 1;
    uint32_t toNarrowFlags = 0;
};

const ConversionSettings &conversionSettings();

// Takes `settings`; false, and nothing changes, when the system cannot
// convert the code page.
bool setConversionSettings(const ConversionSettings &settings);

// `text` in the library's code page; a character it cannot hold becomes '?'.
std::string fromUtf16(std::u16string_view text);

// `text`, in the library's code page, as UTF-16; a byte that stands for no
// character becomes '?'.
std::u16string toUtf16(std::string_view text);

// The conversions into a caller buffer of `size` units, the terminator
// included: the text is cut before a character that does not fit whole and
// is always terminated (nothing is written when `size` is 0). Each returns
// the number of units written before the terminator.
std::size_t fromUtf16(std::u16string_view text, char *out, std::size_t size);
std::size_t toUtf16(std::string_view text, char16_t *out, std::size_t size);
std::size_t utf16ToUtf8(std::u16string_view text, char *out, std::size_t size);
std::size_t utf8ToUtf16(std::string_view text, char16_t *out, std::size_t size);

}  // namespace tavro::core
