#include "platform/local_path.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace tavro::platform {

std::string localFilePath(std::string_view path)
{
    std::string local(path);
    std::replace(local.begin(), local.end(), '\\', '/');
    struct stat st {};
    if (local.empty() || ::stat(local.c_str(), &st) == 0)
        return local;

    std::size_t slash = local.rfind('/');
    std::string folder = slash == std::string::npos ? "." : local.substr(0, slash + 1);
    std::string name = local.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return local;
    std::string found;
    while (dirent *entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    if (found.empty())
        return local;
    return slash == std::string::npos ? found : folder + found;
}

}  // namespace tavro::platform
