// The window-message output: the indicator window of the program is told of
// every message it takes. The two texts travel as pointers, because the
// indicator windows that read them live in the same process.
#include "core/errors/outputs.h"

#include "platform/windows.h"

namespace tavro::errors {

void postToIndicator(TavroWindow window, int32_t message, const char *history, const char *currentLine)
{
    if (window == 0 || message < 1024)
        return;
    platform::Message posted;
    posted.number = static_cast<uint32_t>(message);
    posted.wParam = reinterpret_cast<uintptr_t>(history);
    posted.lParam = static_cast<int64_t>(reinterpret_cast<intptr_t>(currentLine));
    platform::postMessage(static_cast<platform::WindowHandle>(window), posted);
}

}  // namespace tavro::errors
