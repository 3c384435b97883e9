#include "platform/lasting.h"

#include <cstddef>

namespace tavro::platform {

namespace {

// Plain arrays and a constant-initialised mutex: none of them has a
// destructor, so they outlive every exit handler.
struct Release {
    void (*release)(void *);
    void *self;
};

constexpr std::size_t kMostObjects = 256;
Release releases[kMostObjects];
std::size_t releaseCount = 0;
std::recursive_mutex buildLock;

}  // namespace

namespace detail {

std::recursive_mutex &lastingBuildLock()
{
    return buildLock;
}

void keepUntilRelease(void (*release)(void *), void *self)
{
    // Beyond the table an object is simply never released; the table is
    // sized far above the library's modules.
    if (releaseCount < kMostObjects)
        releases[releaseCount++] = {release, self};
}

}  // namespace detail

void releaseLastingState()
{
    std::lock_guard lock(buildLock);
    while (releaseCount > 0) {
        const Release entry = releases[--releaseCount];
        entry.release(entry.self);
    }
}

}  // namespace tavro::platform
