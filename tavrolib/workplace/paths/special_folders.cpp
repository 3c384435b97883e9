// Module C11: the special folders, and the folders the path system builds on.
#include "tavrolib/c11_shell.h"

#include "core/frame/result_buffer.h"
#include "platform/file_status.h"
#include "platform/places.h"
#include "workplace/paths/folder_emulation.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/path_system.h"
#include "workplace/paths/special_folders.h"

namespace tavro::pathsys {

namespace {

constexpr int kTemporaryFallbacks[] = {C11_FOLDER_LOCAL_APPLICATION_DATA, C11_FOLDER_APPLICATION_DATA,
                                       C11_FOLDER_COMMON_APPLICATION_DATA};

bool exists(const std::string &folder)
{
    return !folder.empty() && platform::fileStatus(folder).isFolder();
}

// The temporary folder; when it is missing, the first existing of the local
// and roaming application data and the common data, else the root.
std::string temporaryFolder()
{
    std::string folder = platform::specialFolder(C11_FOLDER_TEMPORARY);
    if (exists(folder))
        return folder;
    for (int number : kTemporaryFallbacks) {
        folder = platform::specialFolder(number);
        if (exists(folder))
            return folder;
    }
    return platform::specialFolder(C11_FOLDER_SYSTEM_ROOT);
}

// The real store: 200 + the program-files folder's place below the root.
std::string realVirtualProgramFiles()
{
    std::string store = platform::specialFolder(C11_FOLDER_VIRTUAL_STORE);
    std::string root = platform::specialFolder(C11_FOLDER_SYSTEM_ROOT);
    std::string programs = platform::specialFolder(C11_FOLDER_PROGRAM_FILES);
    if (store.empty() || !programs.starts_with(root))
        return {};
    return store + programs.substr(root.size());
}

// 201: the store of this program, from the path system's company and program.
std::string programVirtualStore()
{
    const Settings &s = settings();
    std::string store = realVirtualProgramFiles();
    if (store.empty() || s.company.empty() || s.program.empty())
        return {};
    return store + s.company + '/' + s.program + '/';
}

}  // namespace

std::string specialFolder(int number)
{
    switch (number) {
    case C11_FOLDER_TEMPORARY:
        return temporaryFolder();
    case C11_FOLDER_PROGRAM_VIRTUAL_STORE:
        return programVirtualStore();
    default:
        return platform::specialFolder(number);
    }
}

std::string baseFolder(int number)
{
    std::string emulated = emulation::emulatedFolder(number);
    return emulated.empty() ? specialFolder(number) : emulated;
}

std::string virtualProgramFiles()
{
    std::string emulated = emulation::emulatedFolder(C11_FOLDER_VIRTUAL_STORE);
    return emulated.empty() ? realVirtualProgramFiles() : emulated;
}

}  // namespace tavro::pathsys

const char *C11_GetSpecialFolders(int32_t number)
{
    static tavro::ResultBuffer<tavro::pathsys::kMaxStored> result;
    std::string folder = tavro::pathsys::specialFolder(number);
    return result.set(folder.size() < tavro::pathsys::kMaxStored ? folder : std::string());
}
