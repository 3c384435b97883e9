// The masks by which application control selects windows.
#pragma once

#include <string_view>

namespace tavro::workplace {

// Whether `text` matches `mask` under the wildcard comparison of the text
// utilities in mode 3: a leading '*' lets the match begin anywhere, a
// trailing '*' lets anything follow it, '?' stands for any one character,
// letter case is ignored; "*" alone matches every text.
bool windowMaskMatches(std::string_view mask, std::string_view text);

}  // namespace tavro::workplace
