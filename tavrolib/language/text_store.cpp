/*
 * Lets texts be appended into one fixed-size character block. make allocates the block, add copies
 * each text with its terminator after the previous one, and release or empty gives the room back.
 */
#include "language/text_store.h"

#include <cstring>
#include <new>

namespace tavro::language {

bool TextStore::make(std::size_t capacity)
{
    release();
    // nothrow: a failed allocation gives null instead of an exception, and the store then stays
    // unmade.
    data_.reset(new (std::nothrow) char[capacity]);
    capacity_ = data_ ? capacity : 0;
    return data_ != nullptr;
}

void TextStore::release()
{
    data_.reset();
    capacity_ = 0;
    used_ = 0;
}

const char *TextStore::add(std::string_view text)
{
    // A text needs its length plus one terminator. For example, with capacity 10 and 4 used, a
    // text of 5 fits and fills the store, while a text of 6 gives null.
    if (!data_ || text.size() >= capacity_ - used_)
        return nullptr;
    char *at = data_.get() + used_;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    used_ += text.size() + 1;
    return at;
}

}  // namespace tavro::language
