/*
 * Wraps open, unlink, mkdir and chmod for the modules, adding close-on-exec and the shared-place
 * permissions. writeFile writes a temporary file named after the process id, flushes it, renames
 * it over the target and flushes the folder so that the rename lasts. makeFolders creates each
 * prefix of a path in turn.
 */
#include "platform/files.h"

#include "platform/system_text.h"

#include "platform/file_status.h"
#include "platform/replacement_file.h"
#include "platform/shared_place.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

UniqueFd openFile(const std::string &path, int flags, int mode)
{
    return UniqueFd(::open(onSystem(path), flags | O_CLOEXEC, mode));
}

bool syncFolderOf(const std::string &path)
{
    UniqueFd fd(::open(onSystem(folderOf(path)), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

bool fileExists(const std::string &path)
{
    struct stat st {};
    return stat(onSystem(path), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeFile(const std::string &path)
{
    return unlink(onSystem(path)) == 0 || errno == ENOENT;
}

bool writeFile(const std::string &path, std::string_view content, int mode)
{
    std::string temp = path + ".~tmp" + std::to_string(getpid());
    // A negative mode creates 0666 and lets shareCreatedFile adjust it; otherwise the file is
    // created 0600 and fchmod sets the asked mode before any content is written. O_NOFOLLOW
    // refuses a symbolic link at the temporary name.
    UniqueFd fd(::open(onSystem(temp), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode < 0 ? 0666 : 0600));
    if (!fd.valid())
        return false;
    bool ok = (mode < 0 ? shareCreatedFile(fd.get(), path)
                        : ::fchmod(fd.get(), sharedMode(path, static_cast<mode_t>(mode))) == 0) &&
              writeAll(fd.get(), content.data(), content.size()) && ::fsync(fd.get()) == 0;
    // A write error can surface only at close, so its result counts; release keeps UniqueFd from
    // closing the descriptor again.
    ok = ::close(fd.release()) == 0 && ok;
    if (ok && ::rename(onSystem(temp), onSystem(path)) == 0)
        return syncFolderOf(path);
    ::unlink(onSystem(temp));
    return false;
}

bool makeFolders(const std::string &path)
{
    struct stat st {};
    // The search starts at 1 so a leading "/" is no split point: "/a/b" creates "/a" and then
    // "/a/b".
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (!part.empty()) {
            if (::mkdir(onSystem(part), 0777) == 0)
                shareCreatedFolder(part);
            else if (errno != EEXIST)
                return false;
        }
        if (end == std::string::npos)
            break;
    }
    // EEXIST may come from a file, so this last check confirms the whole path is a folder.
    return ::stat(onSystem(path), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeWritable(const std::string &path)
{
    struct stat st {};
    // A missing file counts as success; any other stat error fails.
    if (::stat(onSystem(path), &st) != 0)
        return errno == ENOENT;
    // chmod runs only when no write bit is set; access then checks real permission, so a 0644 file
    // owned by another user gives false.
    if ((st.st_mode & 0222) == 0 && ::chmod(onSystem(path), (st.st_mode & 07777) | S_IWUSR) != 0)
        return false;
    return ::access(onSystem(path), W_OK) == 0;
}

}  // namespace tavro::platform
