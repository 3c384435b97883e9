// Decoding of Czech and Slovak birth numbers, apart from the header so that
// it can be tested and fuzzed on its own.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro::header {

// The birth date that `text` encodes, as yyyymmdd: positive when plausible,
// negative when the date was found but the number is suspicious (no '/' as
// the seventh character, a wrong check digit, a future date moved back 100
// years), 0 when nothing can be decoded. `today` is yyyymmdd. *gender gets 1
// (male) or 2 (female) when a date was found.
int32_t decodeBirthNumber(std::u16string_view text, int32_t today, int32_t *gender);

}  // namespace tavro::header
