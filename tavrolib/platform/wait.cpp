/*
 * Polls a condition against a steady-clock deadline, testing it before looking at the clock, so
 * even a zero wait tests it once.
 */
#include "platform/wait.h"

#include <algorithm>
#include <thread>

namespace tavro::platform {

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds wait, std::chrono::milliseconds step)
{
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (done())
            return true;
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        // The last pause is cut to the time left instead of a full step.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(step, left));
    }
}

}  // namespace tavro::platform
