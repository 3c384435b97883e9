// What the workplace layer provides to the core: the path system's warning
// about forbidden writes, its automatic path, the places of log files and
// the application title.
#include "workplace/start_stop.h"

#include "core/frame/hooks.h"
#include "tavrolib/c04_paths.h"
#include "workplace/paths/folder_emulation.h"
#include "workplace/paths/path_system.h"

namespace tavro::lifecycle {

void provideWorkplaceServices()
{
    hooks::CoreServices &core = hooks::coreServices();
    core.forbiddenWriteWarning = emulation::warnForbiddenWrite;
    core.fileNameInAutoPath = pathsys::fileNameInAutoPath;
    core.logFileName = [](int kind, const char *name, const char *extension, const char *modifier) {
        if (const char *path = C04_PS_GetFolderFile(kind, 1, 0, nullptr, name, extension))
            return std::string(path);
        const char *path = C04_GetApplicationFileNameModif(extension, 1, modifier);
        return path && path[0] == '/' ? std::string(path) : std::string();
    };
    core.applicationTitle = [] {
        const char *title = C04_GetApplicationTitle();
        return std::string(title ? title : "");
    };
}

}  // namespace tavro::lifecycle
