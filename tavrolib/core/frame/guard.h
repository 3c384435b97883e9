// The guard of the C interface: an exported function runs its inner function
// through guarded(), which turns any exception (out of memory, a size too
// large for a container) into the function's failure result: zero, false or
// a null pointer. The exported functions are generated from the public
// headers (cmake/guard_exports.py), so a new function is guarded by being
// declared.
#pragma once

#include <cerrno>
#include <new>
#include <type_traits>

namespace tavro {

template <class Result, class Call>
Result guarded(Call &&call) noexcept
{
    try {
        return call();
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
    } catch (...) {
        errno = EINVAL;
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

}  // namespace tavro
