// Module C11: the special folders, and the folders the path system builds on.
#include "tavrolib/c11_shell.h"

#include "core/result_buffer.h"
#include "platform/file_status.h"
#include "platform/places.h"
#include "workplace/folder_emulation.h"
#include "workplace/path_rules.h"
#include "workplace/path_system.h"
#include "workplace/special_folders.h"

namespace tavro::pathsys {

namespace {

constexpr int kRoot = 0;
constexpr int kProgramFiles = 2;
constexpr int kTemporary = 10;
constexpr int kVirtualStore = 200;
constexpr int kProgramVirtualStore = 201;
constexpr int kTemporaryFallbacks[] = {104, 100, 4100};

bool exists(const std::string &folder)
{
    return !folder.empty() && platform::fileStatus(folder).isFolder();
}

// The temporary folder; when it is missing, the first existing of the local
// and roaming application data and the common data, else the root.
std::string temporaryFolder()
{
    std::string folder = platform::specialFolder(kTemporary);
    if (exists(folder))
        return folder;
    for (int number : kTemporaryFallbacks) {
        folder = platform::specialFolder(number);
        if (exists(folder))
            return folder;
    }
    return platform::specialFolder(kRoot);
}

// The real store: 200 + the program-files folder's place below the root.
std::string realVirtualProgramFiles()
{
    std::string store = platform::specialFolder(kVirtualStore);
    std::string root = platform::specialFolder(kRoot);
    std::string programs = platform::specialFolder(kProgramFiles);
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
    case kTemporary:
        return temporaryFolder();
    case kProgramVirtualStore:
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
    std::string emulated = emulation::emulatedFolder(kVirtualStore);
    return emulated.empty() ? realVirtualProgramFiles() : emulated;
}

}  // namespace tavro::pathsys

const char *C11_GetSpecialFolders(int32_t number)
{
    static tavro::ResultBuffer<tavro::pathsys::kMaxStored> result;
    std::string folder = tavro::pathsys::specialFolder(number);
    return result.set(folder.size() < tavro::pathsys::kMaxStored ? folder : std::string());
}
