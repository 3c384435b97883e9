// What the viewer adds to the header record's named items (C03_ITEM_* in
// tavrolib/c03_header.h): its program identifier in the workplace's zone and
// how much of its texts the header holds.
#pragma once

#include <cstdint>

namespace imagora::header {

inline constexpr uint8_t kAppId = 18;
// Characters of the examination's name that the header holds, and of the
// report's long text.
inline constexpr int kExamInHeader = 24;
inline constexpr int kLongTextChars = 1500;

}  // namespace imagora::header
