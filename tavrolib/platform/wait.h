// Bounded waiting for a condition that no descriptor signals.
#pragma once

#include <chrono>
#include <functional>

namespace tavro::platform {

// Tests `done` until it holds or `wait` has passed, pausing `step` between
// tests; whether it held. `done` is tested at least once.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds wait,
               std::chrono::milliseconds step = std::chrono::milliseconds(10));

}  // namespace tavro::platform
