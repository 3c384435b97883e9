// Library-owned text results.
//
// Each function that returns text keeps one ResultBuffer of its own (a
// function-static object); the returned pointer stays valid until the next
// call of the same function.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tavro {

template <std::size_t Capacity>
class ResultBuffer {
public:
    // Stores `text`, cut to Capacity characters, and returns the stored text.
    const char *set(std::string_view text) { return setBytes(text.data(), text.size()); }
    // Stores raw bytes (binary results), cut to Capacity, terminated after them.
    const char *setBytes(const void *bytes, std::size_t size)
    {
        std::size_t n = size < Capacity ? size : Capacity;
        if (n > 0)
            std::memcpy(data_, bytes, n);
        data_[n] = '\0';
        return data_;
    }
    const char *get() const { return data_; }

private:
    char data_[Capacity + 1] = {};
};

}  // namespace tavro
