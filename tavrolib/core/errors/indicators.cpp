// What the indicator windows read: the history, the current line and the
// severity of the messages.
#include "core/errors/outputs.h"
#include "core/errors/state.h"
#include "tavrolib/c16_errors.h"

#include <algorithm>

namespace tavro::errors {

// Posts only when the window is set and its message is 1024 or more; the addresses passed are
// those of the channel's fixed arrays.
void tellIndicator(const Channel &channel)
{
    if (channel.window.posts())
        postToIndicator(channel.window.window, channel.window.message, channel.history, channel.currentLine);
}

}  // namespace tavro::errors

using tavro::errors::channel;

TAVRO_API const char *C16_ErrRetStrPtr(TavroBool history)
{
    return (history & 1) ? channel().history : channel().currentLine;
}

TAVRO_API int32_t C16_ErrRetStrMaxLength(TavroBool history)
{
    // The limits exclude the terminating zero; each array is one byte longer.
    return static_cast<int32_t>((history & 1) ? tavro::errors::kHistoryLimit : tavro::errors::kTextLimit);
}

TAVRO_API void C16_ErrResetIndicators(void)
{
    tavro::errors::Channel &ch = channel();
    ch.maxSeverity = -1;
    // Only the history is emptied; the current line stays.
    ch.history[0] = '\0';
    tavro::errors::tellIndicator(ch);
}

TAVRO_API int32_t C16_ErrWMmaxError(int32_t *max, int32_t level)
{
    // Levels of 0 or below return 0 and leave *max unchanged.
    if (level <= 0)
        return 0;
    // Example: *max 1 and level 8 give 3. An unlisted level maps to -1 and so never lowers the
    // maximum, and a null max starts from -1.
    int32_t raised = std::max(max ? *max : -1, tavro::errors::severityIndex(level));
    if (max)
        *max = raised;
    return raised;
}

TAVRO_API int32_t C16_ErrGetPanelIcoIndex(int32_t level)
{
    if (level == 0)
        level = channel().lastLevel;
    switch (level) {
    case C16_LEVEL_INFO: return 2;
    case C16_LEVEL_WARNING:
    case C16_LEVEL_SERIOUS:
    case C16_LEVEL_ALARM: return 3;
    case C16_LEVEL_FATAL: return 4;
    default: return 0;
    }
}
