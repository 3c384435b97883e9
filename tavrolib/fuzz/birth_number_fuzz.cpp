// Fuzzes the birth-number decoder on UTF-16 texts (input byte pairs): a
// result is 0 or a real day, never after today, and a gender comes with
// every date.
#include "records/header/birth_number.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool realDay(int32_t date)
{
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int32_t month = date / 100 % 100, day = date % 100;
    return date / 10000 >= 1800 && month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr int32_t kToday = 20240615;
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    int32_t gender = 0;
    int32_t result = tavro::header::decodeBirthNumber(text, kToday, &gender);
    if (result == 0)
        return 0;
    int32_t date = std::abs(result);
    if (!realDay(date) || date > kToday || (gender != 1 && gender != 2))
        std::abort();
    return 0;
}
