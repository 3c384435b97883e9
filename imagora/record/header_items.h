// The header record items the viewer reads and writes, by offset, and the
// viewer's program identifier in the workplace's zone.
#pragma once

#include <cstdint>

namespace imagora::header {

inline constexpr uint8_t kAppId = 18;
inline constexpr int kSurname = 128, kFirstName = 190, kBirthNumber = 232, kGender = 274, kRecordType = 2048,
                     kCode1 = 2053, kCode2 = 2054, kLetter = 2055, kYear = 2056, kExam = 2084, kLongText = 3548;
// Year (16 bits) at kYear, then month, day, hour, minute, second a byte each.
inline constexpr int kExamInHeader = 24;
inline constexpr int kLongTextChars = 1500;

}  // namespace imagora::header
