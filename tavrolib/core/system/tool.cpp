/*
 * Runs one of the system's programs by first looking it up on the PATH, then starting it, then
 * waiting a bounded time for it. The outcome is sorted into the four ToolRun cases that the power
 * and shell-open code check.
 */
#include "core/system/tool.h"

#include "platform/process.h"

namespace tavro::tools {

ToolRun runTool(const std::vector<std::string> &words, std::chrono::milliseconds wait)
{
    if (words.empty() || !toolPresent(words[0]))
        return ToolRun::Missing;
    pid_t pid = platform::spawnProcess(words);
    if (pid == 0)
        return ToolRun::Failed;
    if (!platform::waitForProcessEnd(pid, wait))
        return ToolRun::Running;
    return platform::processExitCode(pid) == 0 ? ToolRun::Done : ToolRun::Failed;
}

bool toolPresent(std::string_view name)
{
    return !platform::findProgram(name).empty();
}

}  // namespace tavro::tools
