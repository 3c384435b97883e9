// Registered window-message numbers.
//
// One name table in the runtime folder gives every process of the session
// the same number (0xC000..0xFFFF) for a name; names compare case-insensitively.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavro::platform {

// The number registered for `name`, registering it when new; 0 for an empty
// name, a full table or an unusable runtime folder.
uint32_t registerWindowMessage(std::string_view name);

}  // namespace tavro::platform
