// A block of characters that holds texts one after another, each with its
// terminator. Its size is fixed when it is made, so a pointer to a text
// stays valid until the store is emptied or released.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tavro::language {

class TextStore {
public:
    // Makes a store of `capacity` characters (terminators included), empty;
    // false (and no store) when the memory is not there.
    bool make(std::size_t capacity);
    void release();
    void empty() { used_ = 0; }
    bool made() const { return data_ != nullptr; }

    // Copies `text` in and returns it; null when it does not fit whole.
    const char *add(std::string_view text);

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace tavro::language
