// Named mutexes as the suite uses them: instance tokens and running marks.
//
// A name is a lock file in the runtime folder. Every holder keeps a shared
// flock on it; a name "exists" while any holder (in this process or another)
// has it open. The kernel releases the lock when a process dies, as an
// abandoned mutex is released.
#pragma once

#include <string_view>

namespace tavro::platform {

class NamedMutex {
public:
    NamedMutex() = default;
    NamedMutex(NamedMutex &&other) noexcept;
    NamedMutex &operator=(NamedMutex &&other) noexcept;
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;
    ~NamedMutex();

    // Opens or creates the mutex `name` and holds it. `alreadyExisted` tells
    // whether another holder had it open. An invalid object on failure and
    // for an empty name (an unnamed mutex could never be found by others).
    static NamedMutex create(std::string_view name, bool *alreadyExisted);

    // Whether any holder has the mutex `name` open; claims nothing.
    static bool exists(std::string_view name);

    bool valid() const { return fd_ >= 0; }
    // Gives the hold up.
    void close();

private:
    explicit NamedMutex(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace tavro::platform
