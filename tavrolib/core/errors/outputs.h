// The output of the error channel that reaches outside the library's own
// state: the indicator window. (The message panel is a hook: core/frame/hooks.h.)
#pragma once

#include "tavrolib/export.h"

#include <cstdint>
#include <string>

namespace tavro::errors {

struct Channel;

// Posts `message` to the indicator `window` with the addresses of the
// history (first parameter) and of the current line (second parameter).
void postToIndicator(TavroWindow window, int32_t message, const char *history, const char *currentLine);

// Posts the channel's history and current line to its indicator window,
// when a window and a message number are set.
void tellIndicator(const Channel &channel);

}  // namespace tavro::errors
