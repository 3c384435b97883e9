#include "platform/files.h"

#include "platform/file_status.h"
#include "platform/replacement_file.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

void syncFolderOf(const std::string &path)
{
    UniqueFd fd(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

bool fileExists(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeFile(const std::string &path)
{
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool writeFile(const std::string &path, std::string_view content, int mode)
{
    std::string temp = path + ".~tmp" + std::to_string(getpid());
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode < 0 ? 0666 : 0600));
    if (!fd.valid())
        return false;
    bool ok = (mode < 0 || ::fchmod(fd.get(), static_cast<mode_t>(mode)) == 0) &&
              writeAll(fd.get(), content.data(), content.size()) && ::fsync(fd.get()) == 0;
    ok = ::close(fd.release()) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        syncFolderOf(path);
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

bool makeFolders(const std::string &path)
{
    struct stat st {};
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            break;
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeWritable(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if ((st.st_mode & 0222) == 0 && ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return false;
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace tavro::platform
