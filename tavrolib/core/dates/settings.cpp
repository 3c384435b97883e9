// The display settings of dates and times, and a sample of each date format.
#include "tavrolib/c00_time.h"

#include "core/frame/hooks.h"
#include "core/dates/local_clock.h"
#include "core/frame/result_buffer.h"

#include <cstdio>
#include <string>

namespace {

// 0 is year-month-day; 1 to 3 are the other orders chosen in singleDate and C00_DateDecoding.
int32_t dateFormat = 0;
// 1 selects the 24-hour clock; any other value selects the 12-hour form with a or p (see
// timeText).
uint8_t clock24 = 1;

}  // namespace

TAVRO_API int32_t C00_SetDateFormat(int32_t format)
{
    // Values outside 0..3 are ignored; the current format is returned either way.
    if (format >= 0 && format <= 3)
        dateFormat = format;
    return dateFormat;
}

TAVRO_API int32_t C00_GetDateFormat(void)
{
    return dateFormat;
}

TAVRO_API uint8_t C00_SetCas24hod(uint8_t value)
{
    clock24 = value;
    return clock24;
}

TAVRO_API uint8_t C00_GetCas24hod(void)
{
    return clock24;
}

TAVRO_API const char *C00_GetDateFormatString(int32_t format, int32_t textBase, int32_t kind)
{
    static tavro::ResultBuffer<300> result;
    try {
        // The label is the language text numbered textBase + 2*format, or that even number itself
        // when textBase is 0.
        std::string label = textBase != 0 ? tavro::hooks::languageText(textBase + 2 * format)
                                          : std::to_string(2 * format);
        if (kind > 3)
            return result.set("[" + label + "]");
        // The global format is switched only while the sample is made and is then restored, so the
        // sample shows the requested format.
        int32_t previous = dateFormat;
        C00_SetDateFormat(format);
        TavroSystemTime now = tavro::dates::localNow();
        const char *sample =
            C00_GetFormatedTime(tavro::dates::dateOf(now), tavro::dates::timeOf(now), nullptr, nullptr, kind);
        dateFormat = previous;
        std::string text = sample ? sample : "";
        if (textBase != 0)
            text += "  [" + label + "]";
        return result.set(text);
    } catch (...) {
        return result.set({});
    }
}
