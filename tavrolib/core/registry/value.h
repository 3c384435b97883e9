// Registry values as the library's functions read and write them.
#pragma once

#include "core/registry/tree.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::registry {

// UTF-16 text as little-endian bytes, and back (an odd last byte is dropped).
std::string utf16Bytes(std::u16string_view text);
std::u16string utf16Text(std::string_view bytes);

// A text value (kText, kExpandText) with its terminating zero.
Value textValue(std::u16string_view text, uint32_t type = kText);
Value numberValue(uint32_t number);

// Text types (kText, kExpandText, kMultiText) converted to the library's code
// page, without the final terminator; the data of other types as it is.
std::string readableData(const Value &value);

// A value that is not a text and holds at most 4 bytes, as a little-endian
// number.
std::optional<uint32_t> numberOf(const Value &value);

}  // namespace tavro::registry
