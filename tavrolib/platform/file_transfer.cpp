#include "platform/file_transfer.h"

#include "platform/file_flags.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/replacement_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

bool copyContent(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(n)))
            return false;
    }
}

}  // namespace

bool copyFile(const std::string &from, const std::string &to, bool replace)
{
    if (sameFile(from, to))
        return false;
    UniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!source.valid() || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (!replace && fileStatus(to).exists())
        return false;
    ReplacementFile copy(to);
    if (!copy.valid() || !copyContent(source.get(), copy.fd()))
        return false;
    // Flags first: a read-only file may refuse them.
    copyFileFlags(source.get(), copy.fd());
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(copy.fd(), times);
    ::fchmod(copy.fd(), st.st_mode & 0777);
    return copy.commit(replace);
}

bool moveFile(const std::string &from, const std::string &to, bool replace)
{
    if (replace ? ::rename(from.c_str(), to.c_str()) == 0 : renameNoReplace(from, to))
        return true;
    if (errno != EXDEV || !fileStatus(from).isFile())
        return false;
    return copyFile(from, to, replace) && removeFile(from);
}

bool makeFolder(const std::string &path)
{
    return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && fileStatus(path).isFolder());
}

bool removeFolder(const std::string &path)
{
    return ::rmdir(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace tavro::platform
