// The list output of the error channel.
#include "core/errors/state.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c16_errors.h"

#include <string>

TAVRO_API int32_t C16_ErrCopyListString(char *out, int32_t max)
{
    try {
        std::string joined;
        // Lines are joined with CR LF, with none after the last; if an exception is thrown, an
        // empty string is copied instead.
        for (const std::string &line : tavro::errors::channel().list.lines) {
            if (!joined.empty())
                joined += "\r\n";
            joined += line;
        }
        return C00_StrCopyMax(out, joined.c_str(), max);
    } catch (...) {
        return C00_StrCopyMax(out, "", max);
    }
}

TAVRO_API void C16_ErrResetListString(void)
{
    // Only the lines are cleared; exists, mask and mode stay.
    tavro::errors::channel().list.lines.clear();
}
