/*
 * Converts nanosecond file times since 1970 to and from the suite's local YYYYMMDD and HHMMSS
 * numbers, and to local 100 ns ticks since 1601. It uses localtime_r and mktime, so every result
 * follows the process's time zone.
 */
#include "core/files/time.h"

#include "tavrolib/c00_time.h"

#include <ctime>

namespace tavro::files {

namespace {

constexpr int64_t kNsPerSecond = 1000000000;
constexpr uint64_t kTicksFrom1601To1970 = 116444736000000000ull;

std::optional<std::tm> localParts(int64_t ns)
{
    // Rounds toward minus infinity: ns = -1 gives second -1, not 0.
    time_t seconds = static_cast<time_t>(ns / kNsPerSecond - (ns % kNsPerSecond < 0 ? 1 : 0));
    std::tm parts{};
    if (!::localtime_r(&seconds, &parts) || parts.tm_year + 1900 < 1 || parts.tm_year + 1900 > 9999)
        return std::nullopt;
    return parts;
}

}  // namespace

std::optional<LocalStamp> localStamp(int64_t ns)
{
    auto parts = localParts(ns);
    if (!parts)
        return std::nullopt;
    return LocalStamp{(parts->tm_year + 1900) * 10000 + (parts->tm_mon + 1) * 100 + parts->tm_mday,
                      parts->tm_hour * 10000 + parts->tm_min * 100 + parts->tm_sec};
}

std::optional<uint64_t> localFileTime(int64_t ns)
{
    auto parts = localParts(ns);
    if (!parts)
        return std::nullopt;
    // tm_gmtoff shifts UTC into local time: an offset of 3600 s adds 36000000000 ticks.
    int64_t ticks = ns / 100 + parts->tm_gmtoff * 10000000LL + static_cast<int64_t>(kTicksFrom1601To1970);
    return ticks < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(ticks));
}

std::optional<int64_t> fileTimeOf(int32_t date, int32_t time)
{
    int32_t year, month, day, hour = 0, minute = 0, second = 0;
    if (!C00_IntToDate(date, &year, &month, &day))
        return std::nullopt;
    // Time 0 is midnight and skips validation.
    if (time != 0 && !C00_IntToTime(time, &hour, &minute, &second))
        return std::nullopt;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Lets mktime decide whether daylight saving applies.
    parts.tm_isdst = -1;
    time_t seconds = std::mktime(&parts);
    if (seconds == static_cast<time_t>(-1))
        return std::nullopt;
    return static_cast<int64_t>(seconds) * kNsPerSecond;
}

}  // namespace tavro::files
