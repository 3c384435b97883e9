// Checks the shape of a text whose digits depend on the clock.
#pragma once

#include <string_view>

namespace tavro::test {

// `shape` spells the text: '9' stands for a digit, '_' for a digit or a
// blank, every other character for itself.
inline bool hasShape(std::string_view text, std::string_view shape)
{
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        bool ok = shape[i] == '9' ? digit : shape[i] == '_' ? digit || text[i] == ' ' : text[i] == shape[i];
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace tavro::test
