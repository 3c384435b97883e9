// Stopwatches on a 28-bit millisecond clock, and sleeping.
#include "tavrolib/c00_time.h"

#include <chrono>
#include <thread>

namespace {

// Milliseconds are kept to 28 bits, so the tick wraps every 2^28 ms, about 74.5 hours.
constexpr uint32_t kTickMask = 0x0FFFFFFF;
constexpr uint32_t kTickWrap = kTickMask + 1;
constexpr int32_t kStopwatches = 10;

uint32_t started[kStopwatches] = {};

uint32_t tick()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count()) & kTickMask;
}

}  // namespace

TAVRO_API int32_t C00_StopWatchMs(int32_t index, TavroBool restart)
{
    if (index < 0 || index >= kStopwatches)
        return 0;
    uint32_t now = tick();
    uint32_t &start = started[index];
    // When the tick has wrapped since the start, adding 2^28 keeps the result positive. Example:
    // start 0x0FFFFFF0 and now 0x10 give 0x20, which is 32 ms.
    uint32_t elapsed = now >= start ? now - start : now + kTickWrap - start;
    // Without restart the stopwatch keeps its start. Every start is 0 until its first restart.
    if (restart)
        start = now;
    return static_cast<int32_t>(elapsed);
}

TAVRO_API void C00_DelayMs(int32_t ms)
{
    // A zero or negative delay returns at once.
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
