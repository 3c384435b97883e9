// Named mutexes as the suite uses them: instance tokens and running marks.
//
// A name is a lock file in the runtime folder. Every holder keeps a shared
// flock on it; a name "exists" while any holder (in this process or another)
// has it open. The kernel releases the lock when a process dies, as an
// abandoned mutex is released.
#pragma once

#include "platform/unique_fd.h"

#include <string_view>
#include <utility>

namespace tavro::platform {

class NamedMutex {
public:
    NamedMutex() = default;
    NamedMutex(NamedMutex &&) noexcept = default;
    NamedMutex &operator=(NamedMutex &&) noexcept = default;
    ~NamedMutex() = default;

    // Opens or creates the mutex `name` and holds it. `alreadyExisted` tells
    // whether another holder had it open. An invalid object on failure and
    // for an empty name (an unnamed mutex could never be found by others).
    static NamedMutex create(std::string_view name, bool *alreadyExisted);

    // Whether any holder has the mutex `name` open; claims nothing.
    static bool exists(std::string_view name);

    bool valid() const { return fd_.valid(); }
    // Gives the hold up.
    void close() { fd_.reset(); }

private:
    explicit NamedMutex(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace tavro::platform
