// C16_LogProgramInfo: the block that opens a program's lines in its logs.
#include "core/errors/state.h"
#include "platform/self.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c16_errors.h"

#include <string>

namespace {

// Both logs; the first line with the full stamp, the others with the time.
constexpr int32_t kRuleMode = C16_ERR_UNLIM | C16_ERR_TWOFILE | C16_ERR_DATETIME;
constexpr int32_t kLineMode = C16_ERR_UNLIM | C16_ERR_TWOFILE | C16_ERR_TIME;

void logLine(const std::string &text, int32_t mode)
{
    C16_ErrWatch(0, text.c_str(), C16_LEVEL_ACTIVITY, mode, 0, 0);
}

std::string productName(const std::string &executable)
{
    uint32_t length = 0;
    const char *product = C00_FileVersion(nullptr, 120, "ProductName", &length);
    if (product && *product)
        return product;
    return executable.substr(executable.rfind('/') + 1);
}

void writeBlock(const char *build, const char *extra, const char *separator)
{
    std::string executable = tavro::platform::executablePath();
    std::string version = productName(executable) + " " + C00_FileVersionStr(nullptr, 0, nullptr, nullptr, separator);
    if (build && *build)
        version += std::string(" / ") + build;
    if (extra && *extra)
        version += std::string(" ") + extra;
    // The parameter text has lost its leading blank; one separates it from the path.
    std::string parameters = C00_GetCommandLine();
    logLine(std::string(48, '='), kRuleMode);
    logLine(version, kLineMode);
    logLine(parameters.empty() ? executable : executable + " " + parameters, kLineMode);
    logLine(std::string("system: ") + C00_GetWindowsName(), kLineMode);
}

}  // namespace

TAVRO_API void C16_LogProgramInfo(const char *build, const char *extra, const char *separator)
{
    tavro::errors::Channel &ch = tavro::errors::channel();
    if (!ch.open)
        return;
    ch.infoPending = false;
    try {
        if (ch.infoWritten) {
            logLine(std::string(31, '.'), kRuleMode);
            return;
        }
        ch.infoWritten = true;
        writeBlock(build, extra, separator);
    } catch (...) {
    }
}
