// The two outputs of the error channel that reach outside the library's
// own state: the message panel and the indicator window.
#pragma once

#include "tavrolib/export.h"

#include <cstdint>
#include <string>

namespace tavro::errors {

struct Channel;

struct PanelRequest {
    std::string title;  // the application title
    std::string text;
    std::string button;
    int32_t icon = 0;   // C16_ErrGetPanelIcoIndex, 0 without an icon
    int32_t width = 0;
    int32_t height = 0;
};

// Shows a message in the suite's message panel with one button.
void showInMessagePanel(const PanelRequest &request);

// Posts `message` to the indicator `window` with the addresses of the
// history (first parameter) and of the current line (second parameter).
void postToIndicator(TavroWindow window, int32_t message, const char *history, const char *currentLine);

// Posts the channel's history and current line to its indicator window,
// when a window and a message number are set.
void tellIndicator(const Channel &channel);

}  // namespace tavro::errors
