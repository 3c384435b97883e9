// Process-wide state of the library's modules.
//
// The library's stop step runs from the shared library's ELF destructor. At a
// normal exit that destructor runs after the C++ runtime has destroyed the
// library's namespace-scope and function-local static objects; at dlclose it
// runs before them. So no state that a start or stop step may touch lives in
// such an object. It lives in a Lasting<T> instead:
//
//  - built on first use (never by a static initialiser, so the start step may
//    use it whatever order the initialisers run in),
//  - never destroyed by the C++ runtime,
//  - destroyed, newest first, only by releaseLastingState(), which the shared
//    library calls after its stop step when it is unloaded, so a dlclose
//    leaves nothing behind and a later dlopen starts afresh.
//
// A Lasting<T> is constant-initialised and trivially destructible, so it can
// be declared at namespace scope or as a function-local static.
#pragma once

#include <atomic>
#include <mutex>

namespace tavro::platform {

namespace detail {

// Held while a lasting object is built; recursive, because building one
// object may build another.
std::recursive_mutex &lastingBuildLock();

// Records `release(self)` to be called by releaseLastingState().
void keepUntilRelease(void (*release)(void *), void *self);

}  // namespace detail

// Destroys every lasting object built so far, newest first. Objects used
// again afterwards are built anew.
void releaseLastingState();

template <class T>
class Lasting {
public:
    constexpr Lasting() = default;
    Lasting(const Lasting &) = delete;
    Lasting &operator=(const Lasting &) = delete;

    T &get()
    {
        if (T *object = object_.load(std::memory_order_acquire))
            return *object;
        return build();
    }
    T &operator*() { return get(); }
    T *operator->() { return &get(); }

private:
    T &build()
    {
        std::lock_guard lock(detail::lastingBuildLock());
        if (T *object = object_.load(std::memory_order_relaxed))
            return *object;
        T *object = new T();
        object_.store(object, std::memory_order_release);
        detail::keepUntilRelease(&Lasting::release, this);
        return *object;
    }

    static void release(void *self)
    {
        delete static_cast<Lasting *>(self)->object_.exchange(nullptr);
    }

    std::atomic<T *> object_{nullptr};
};

}  // namespace tavro::platform
