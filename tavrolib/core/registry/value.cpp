/*
 * Converts registry values to and from the forms callers use. UTF-16 code units become
 * little-endian byte pairs and back. textValue and numberValue build terminated texts and 4-byte
 * numbers, which readableData and numberOf read back. Both readers use isText to decide whether
 * the data holds UTF-16.
 */
#include "core/registry/value.h"

#include "core/text/codepage.h"

namespace tavro::registry {

namespace {

bool isText(uint32_t type)
{
    return type == kText || type == kExpandText || type == kMultiText;
}

}  // namespace

std::string utf16Bytes(std::u16string_view text)
{
    // Each code unit becomes two bytes, low byte first: u'A' (0x0041) gives 0x41, 0x00.
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

std::u16string utf16Text(std::string_view bytes)
{
    // Halving rounds down, so 5 bytes give 2 code units and the odd fifth byte is ignored.
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return text;
}

Value textValue(std::u16string_view text, uint32_t type)
{
    std::u16string terminated(text);
    // The zero is added before conversion, so "ab" is stored as 6 bytes ending in two zero bytes.
    terminated.push_back(u'\0');
    return Value{type, utf16Bytes(terminated)};
}

Value numberValue(uint32_t number)
{
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(number >> (8 * i));
    return Value{kNumber, bytes};
}

std::string readableData(const Value &value)
{
    if (!isText(value.type))
        return value.data;
    std::u16string text = utf16Text(value.data);
    // Only one trailing zero is removed, so a multi-text "a\0b\0\0" comes out as "a\0b\0" with its
    // inner zeros kept.
    if (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return core::fromUtf16(text);
}

std::optional<uint32_t> numberOf(const Value &value)
{
    // Data shorter than 4 bytes still counts; empty data gives 0, and two bytes 0x34, 0x12 give
    // 0x1234.
    if (isText(value.type) || value.data.size() > 4)
        return std::nullopt;
    uint32_t number = 0;
    for (std::size_t i = value.data.size(); i > 0; --i)
        number = number << 8 | static_cast<uint8_t>(value.data[i - 1]);
    return number;
}

}  // namespace tavro::registry
