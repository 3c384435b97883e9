// What the library's start leaves for the other modules to read.
#pragma once

#include <cstdint>

namespace tavro::library {

// The init flags word (default all bits set; "#ie:" on the command line).
uint32_t initFlags();
constexpr uint32_t kInitZoneAndHeaderId = 1u << 0;
constexpr uint32_t kInitPathSystemFromVersionFile = 1u << 3;

// The registered window message "tavrolib_wm_AppMsg" of the suite.
uint32_t appMessageNumber();

// Set by the library's start: the init flags from "#ie:" followed by
// hexadecimal digits up to the next blank, anywhere in the raw process
// command line (zero keeps the default), and the message number.
void readInitFlags();
void setAppMessageNumber(uint32_t number);

}  // namespace tavro::library
