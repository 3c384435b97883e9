// Module C00: the information panels, the program's information and the last
// system error, shown in the message panel.
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c10_panels.h"

#include <cerrno>

namespace {

constexpr int32_t kInfoLength = 1000;

}  // namespace

int32_t C00_ApplicationInfoPanel(int32_t x, int32_t y, int32_t width, int32_t height, const char *extra1,
                                 const char *extra2, const char *separator)
{
    try {
        char info[kInfoLength + 1] = "";
        C00_GetApplicaionInfoString(info, kInfoLength, extra1, extra2, separator);
        return C10_UserPanel(0, x, y, width, height, C04_GetApplicationTitle(), info, "OK", nullptr, nullptr,
                             nullptr, -1, 1, 0);
    } catch (...) {
        return 0;
    }
}

int32_t C00_ShowGetLastError(void)
{
    int code = errno;
    try {
        C10_UserPanel(0, -1000, -1000, 0, 0, "GetLastError", C00_GetErrorNrString(code, nullptr, 0, 1), "OK",
                      nullptr, nullptr, nullptr, -1, 1, 0);
    } catch (...) {
    }
    // Showing the panel must not change what the program reads next.
    errno = code;
    return code;
}
