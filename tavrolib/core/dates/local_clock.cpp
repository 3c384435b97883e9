// Today and now, in local time.
#include "core/dates/local_clock.h"

#include "core/frame/result_buffer.h"

#include <cstdio>
#include <ctime>

namespace tavro::dates {

TavroSystemTime localNow()
{
    timespec now{};
    // Seconds come from the real-time clock and are broken down in the local time zone;
    // milliseconds come from the nanosecond part.
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    auto field = [](long value) { return static_cast<uint16_t>(value); };
    // tm_wday counts from 0 for Sunday, and tm_year and tm_mon are shifted to the calendar year
    // and a month from 1.
    return {field(local.tm_year + 1900L), field(local.tm_mon + 1L), field(local.tm_wday), field(local.tm_mday),
            field(local.tm_hour),         field(local.tm_min),      field(local.tm_sec),  field(now.tv_nsec / 1000000)};
}

}  // namespace tavro::dates

TAVRO_API int32_t C00_CurrentDate(void)
{
    return tavro::dates::dateOf(tavro::dates::localNow());
}

TAVRO_API int32_t C00_CurrentTime(void)
{
    return tavro::dates::timeOf(tavro::dates::localNow());
}

TAVRO_API const char *C00_GetCurrentTime(TavroSystemTime *systemTime, TavroBool refresh, int32_t kind)
{
    // The moment and its stamp persist between calls. Without refresh, the moment taken last is
    // reported again, and before the first refresh the stamp is empty.
    static TavroSystemTime moment{};
    static char stamp[40] = "";
    static tavro::ResultBuffer<80> result;
    if (refresh) {
        moment = tavro::dates::localNow();
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02daa%02d%02d%02d", moment.year, moment.month, moment.day,
                      moment.hour, moment.minute, moment.second);
    }
    if (systemTime)
        *systemTime = moment;
    // C00_GetFormatedTime returns null for an empty stamp, so this call returns null until the
    // first refresh.
    const char *formatted = C00_GetFormatedTime(0, 0, stamp, nullptr, kind);
    return formatted ? result.set(formatted) : nullptr;
}
