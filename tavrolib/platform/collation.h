// Ordering texts as the user's locale orders them.
#pragma once

#include <string_view>

namespace tavro::platform {

// <0, 0 or >0 as `a` sorts before, with or after `b` under the collation of
// the user's locale (LC_COLLATE of the environment; the "C" order when it
// names no installed locale), ignoring letter case. Both are UTF-32.
int collateNoCase(std::u32string_view a, std::u32string_view b);

}  // namespace tavro::platform
