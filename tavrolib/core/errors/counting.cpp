// Messages built from numbers: a value with its hexadecimal form, and a
// count of calls reported every n-th time.
#include "tavrolib/c16_errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Texts this long or longer are dropped and only the count is written, so the text, a blank, the
// count and "x" always fit in the 320-byte message.
constexpr std::size_t kCountedTextLimit = 280;

}  // namespace

TAVRO_API void C16_ErrWatchNum(int32_t number, const char *prefix, int32_t level, int32_t mode, TavroBool enable,
                               int32_t value, int32_t reserved)
{
    try {
        char digits[40];
        // Example: value -1 gives "-1 (FFFFFFFF hex)".
        std::snprintf(digits, sizeof digits, "%d (%08X hex)", value, static_cast<uint32_t>(value));
        std::string text = prefix ? prefix : "";
        text += digits;
        C16_ErrWatch(number, text.c_str(), level, mode, enable, reserved);
    } catch (...) {
    }
}

TAVRO_API TavroBool C16_ErrWatchEvery(int32_t *counter, int32_t every, TavroBool reset, int32_t number,
                                      const char *text, int32_t level, int32_t mode, TavroBool enable,
                                      int32_t reserved)
{
    int32_t previous = counter ? *counter : -1;
    bool first = previous == -1;
    // A stored -1 or a null counter marks the first call; a negative every leaves the count
    // unchanged, at 0 on a first call.
    int64_t count = every >= 0 ? (first ? 1 : int64_t{previous} + 1) : (first ? 0 : previous);
    int64_t step = std::llabs(int64_t{every});
    // Example: every 3 starting from -1 reports at counts 1, 3 and 6; with the reset bit the count
    // goes back to 0 after each report, so calls 1, 4 and 7 report. An every of 0 reports only the
    // first call.
    bool reports = first || (step != 0 && count % step == 0);
    // A count of 0 reports without sending anything.
    if (reports && count > 0) {
        std::size_t length = text ? std::string_view(text).size() : 0;
        char message[320];
        if (length == 0 || length >= kCountedTextLimit)
            std::snprintf(message, sizeof message, "%lldx", static_cast<long long>(count));
        else
            std::snprintf(message, sizeof message, "%s %lldx", text, static_cast<long long>(count));
        C16_ErrWatch(number, message, level, mode, enable, reserved);
        if (reset & 1)
            count = 0;
    }
    if (counter)
        *counter = static_cast<int32_t>(count);
    return reports;
}
