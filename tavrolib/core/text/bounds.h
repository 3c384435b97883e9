// Maxima of the text functions and a writer that keeps within them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavro::text {

// What a negative maximum stands for: seven hexadecimal F digits.
inline constexpr std::size_t kUnlimited = 0x7FFFFFF;

// A caller's maximum as a count of characters.
inline std::size_t limitOf(int32_t max)
{
    return max < 0 ? kUnlimited : static_cast<std::size_t>(max);
}

// A caller's buffer size in units (terminator included); 0 when negative.
inline std::size_t bufferSize(int32_t units)
{
    return units > 0 ? static_cast<std::size_t>(units) : 0;
}

// Length of a possibly null text, counting at most `limit` characters.
template <class C>
std::size_t boundedLength(const C *text, std::size_t limit = kUnlimited)
{
    std::size_t n = 0;
    if (text)
        while (n < limit && text[n])
            ++n;
    return n;
}

// A possibly null text of at most `limit` characters as a view.
template <class C>
std::basic_string_view<C> boundedView(const C *text, std::size_t limit = kUnlimited)
{
    return text ? std::basic_string_view<C>(text, boundedLength(text, limit))
                : std::basic_string_view<C>();
}

// Writes characters into a caller buffer of `limit` characters plus the
// terminator, dropping what does not fit.
template <class C>
class BoundedWriter {
public:
    BoundedWriter(C *out, std::size_t limit) : out_(out), limit_(limit) {}

    // Appends what fits of `text`; false when something was dropped.
    bool put(std::basic_string_view<C> text)
    {
        std::size_t n = text.size() < room() ? text.size() : room();
        for (std::size_t i = 0; i < n; ++i)
            out_[size_ + i] = text[i];
        size_ += n;
        return n == text.size();
    }
    bool put(C c) { return put(std::basic_string_view<C>(&c, 1)); }
    // Writes the terminator and gives the length.
    std::size_t finish()
    {
        out_[size_] = C();
        return size_;
    }
    std::size_t size() const { return size_; }
    std::size_t room() const { return limit_ - size_; }

private:
    C *out_;
    std::size_t limit_;
    std::size_t size_ = 0;
};

}  // namespace tavro::text
