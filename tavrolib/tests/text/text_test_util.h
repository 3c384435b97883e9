// Helpers of the text tests: ASCII case texts in the 8-bit and the wide form.
#pragma once

#include <string>
#include <string_view>

namespace tavro::test {

template <class C>
std::basic_string<C> as(std::string_view ascii)
{
    return std::basic_string<C>(ascii.begin(), ascii.end());
}

// A buffer of `size` units filled with '#', so that a test sees which units
// a function wrote.
template <class C>
std::basic_string<C> canvas(std::size_t size)
{
    return std::basic_string<C>(size, C('#'));
}

}  // namespace tavro::test
