// Text results of the file and system functions: copied into the caller's
// buffer when one is given, otherwise kept in the function's own
// ResultBuffer.
#pragma once

#include "core/frame/result_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavro::text {

// Copies what fits of `text` into `out`, which holds `max` characters and the
// terminator (a negative `max` stands for `unlimited`), and returns `out`.
inline char *copyOut(std::string_view text, char *out, int32_t max, std::size_t unlimited)
{
    std::size_t limit = max < 0 ? unlimited : static_cast<std::size_t>(max);
    std::size_t n = text.size() < limit ? text.size() : limit;
    text.copy(out, n);
    out[n] = '\0';
    return out;
}

// Into `out` when given, otherwise into `own`.
template <std::size_t Capacity>
const char *deliver(std::string_view text, char *out, int32_t max, ResultBuffer<Capacity> &own)
{
    return out ? copyOut(text, out, max, Capacity) : own.set(text);
}

}  // namespace tavro::text
