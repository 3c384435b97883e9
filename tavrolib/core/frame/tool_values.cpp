/*
 * Chooses three values and the build test from the compile-time kToolBuild flag; nothing here
 * keeps state.
 */
#include "core/frame/tool_values.h"

namespace tavro::tool {

#ifdef TAVRO_TOOL_BUILD
constexpr bool kToolBuild = true;
#else
constexpr bool kToolBuild = false;
#endif

std::string_view headerIdentification(int applicationMode)
{
    if (kToolBuild)
        return {};
    return applicationMode == 2 ? "<TAVRO DBv2000/03>" : "<TAVRO DB 2000/03>";
}

std::string_view runningMutexName()
{
    return kToolBuild ? "THIS_MY_APP" : "TAVRO_DB_IS_RUNNING2";
}

bool driveAllowed(std::string_view path)
{
    // The test is reversed between builds: the compiled-in copy accepts only the empty path, and
    // the shared library only non-empty ones.
    return kToolBuild ? path.empty() : !path.empty();
}

bool isToolBuild()
{
    return kToolBuild;
}

}  // namespace tavro::tool
