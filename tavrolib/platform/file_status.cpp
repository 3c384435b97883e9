/*
 * Reads a path's metadata with statx into a FileStatus, following symbolic links or not, and
 * builds on that an identity comparison, time and read-only changes, and a walk up to the nearest
 * existing folder. folderOf and baseName only split text. Times are held as signed nanosecond
 * counts and turned back into timespec values for utimensat.
 */
#include "platform/file_status.h"

#include "platform/system_text.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tavro::platform {

namespace {

int64_t nanoseconds(const struct statx_timestamp &t)
{
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

FileStatus statusOf(const std::string &path, int flags)
{
    FileStatus status;
    struct statx st {};
    // An empty path gives the default status (kind None) without a system call; the birth time is
    // asked for but may not come back.
    if (path.empty() || ::statx(AT_FDCWD, onSystem(path), flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return status;
    status.kind = S_ISREG(st.stx_mode)   ? FileKind::File
                  : S_ISDIR(st.stx_mode) ? FileKind::Folder
                                         : FileKind::Other;
    status.size = st.stx_size;
    status.mode = st.stx_mode & 07777;
    status.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    status.inode = st.stx_ino;
    status.modified = nanoseconds(st.stx_mtime);
    status.accessed = nanoseconds(st.stx_atime);
    // stx_mask tells whether the file system filled in the birth time; otherwise created repeats
    // the modification time.
    status.created = (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : status.modified;
    return status;
}

struct timespec timespecOf(std::optional<int64_t> ns)
{
    // UTIME_OMIT tells utimensat to leave that time as it is.
    if (!ns)
        return {0, UTIME_OMIT};
    int64_t seconds = *ns / 1000000000LL;
    int64_t rest = *ns % 1000000000LL;
    // Division truncates toward zero, so a negative count needs flooring: -1500000000 gives -1 s
    // and -500000000, corrected to -2 s and 500000000 ns.
    if (rest < 0) {
        rest += 1000000000LL;
        --seconds;
    }
    return {static_cast<time_t>(seconds), static_cast<long>(rest)};
}

}  // namespace

FileStatus fileStatus(const std::string &path)
{
    return statusOf(path, 0);
}

FileStatus linkStatus(const std::string &path)
{
    return statusOf(path, AT_SYMLINK_NOFOLLOW);
}

bool sameFile(const std::string &a, const std::string &b)
{
    FileStatus first = fileStatus(a);
    FileStatus second = fileStatus(b);
    // Both must exist; otherwise two missing paths, each with device and inode 0, would compare
    // equal.
    return first.exists() && second.exists() && first.device == second.device && first.inode == second.inode;
}

bool setFileTimes(const std::string &path, std::optional<int64_t> accessed, std::optional<int64_t> modified)
{
    struct timespec times[2] = {timespecOf(accessed), timespecOf(modified)};
    return ::utimensat(AT_FDCWD, onSystem(path), times, 0) == 0;
}

bool setReadOnly(const std::string &path, bool on)
{
    FileStatus status = fileStatus(path);
    if (!status.exists())
        return false;
    // Already in the requested state, so no chmod is needed.
    if (status.readOnly() == on)
        return true;
    // Read-only clears all three write bits, while writable adds only the owner's: 0644 becomes
    // 0444, and 0444 becomes 0644.
    unsigned mode = on ? status.mode & ~0222u : status.mode | S_IWUSR;
    return ::chmod(onSystem(path), mode) == 0;
}

std::string folderOf(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "a/b" gives "a", "/a" gives "/", "a" gives ".", and "a/" gives "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    // A trailing slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string realPath(const std::string &path)
{
    char resolved[PATH_MAX];
    // A path that cannot be resolved yields an empty string.
    return ::realpath(onSystem(path), resolved) ? fromSystem(resolved) : std::string();
}

std::string existingFolderOf(const std::string &path)
{
    std::string folder = path;
    for (;;) {
        // Trailing slashes go, but a lone "/" stays: "x/y/" becomes "x/y".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (folder.empty())
            folder = ".";
        if (fileStatus(folder).isFolder())
            return folder;
        // Even the root is no folder, so there is nothing left to climb to.
        if (folder == "/")
            return {};
        std::size_t slash = folder.rfind('/');
        // With only "a" existing, "a/b/c" climbs to "a/b" and then returns "a"; a bare name climbs
        // to "." once, and if "." is no folder the result is empty.
        if (slash == std::string::npos) {
            if (folder == ".")
                return {};
            folder = ".";
        } else {
            folder = slash == 0 ? "/" : folder.substr(0, slash);
        }
    }
}

}  // namespace tavro::platform
