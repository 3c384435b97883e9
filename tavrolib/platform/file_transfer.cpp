#include "platform/file_transfer.h"

#include "platform/system_text.h"

#include "platform/file_flags.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/replacement_file.h"
#include "platform/shared_place.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

enum class KernelCopy { Done, Failed, Unsupported };

// Copies the content inside the kernel (no pass through this process, and
// shared blocks where the file system offers them). Unsupported when the
// kernel cannot copy between these files, or reports an empty source, before
// any byte was copied: the caller then reads and writes.
KernelCopy copyInKernel(int from, int to)
{
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    bool copied = false;
    for (;;) {
        ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kChunk, 0);
        if (n > 0) {
            copied = true;
            continue;
        }
        if (n == 0)
            return copied ? KernelCopy::Done : KernelCopy::Unsupported;
        if (errno == EINTR)
            continue;
        bool refused = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
        return refused && !copied ? KernelCopy::Unsupported : KernelCopy::Failed;
    }
}

bool copyContent(int from, int to)
{
    KernelCopy kernel = copyInKernel(from, to);
    if (kernel != KernelCopy::Unsupported)
        return kernel == KernelCopy::Done;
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

bool copyFile(const std::string &from, const std::string &to, bool replace, const CopyMarks *marks, bool *marked)
{
    UniqueFd source(::open(onSystem(from), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!source.valid() || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FileStatus existing = fileStatus(to);
    if (existing.exists() && (!replace || (existing.device == st.st_dev && existing.inode == st.st_ino)))
        return false;
    mode_t mode = st.st_mode & 0777;
    if (marks) {
        bool readOnly = (mode & 0222) == 0;
        if (marks->readOnly && !readOnly)
            mode &= ~0222;
        else if (!marks->readOnly && readOnly)
            mode |= S_IWUSR;
    }
    // The permission bits come last, on commit: a read-only file may refuse
    // the flags.
    ReplacementFile copy(to, mode);
    if (!copy.valid() || !copyContent(source.get(), copy.fd()))
        return false;
    if (marks) {
        // A new file has no flags: only those asked for are set.
        bool ok = !marks->archive || setFileFlag(copy.fd(), FileFlag::Archive, true);
        ok = (!marks->system || setFileFlag(copy.fd(), FileFlag::System, true)) && ok;
        if (marked)
            *marked = ok;
    } else {
        copyFileFlags(source.get(), copy.fd());
    }
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(copy.fd(), times);
    return copy.commit(replace);
}

bool moveFile(const std::string &from, const std::string &to, bool replace)
{
    if (replace ? ::rename(onSystem(from), onSystem(to)) == 0 : renameNoReplace(from, to))
        return true;
    if (errno != EXDEV || !fileStatus(from).isFile())
        return false;
    return copyFile(from, to, replace) && removeFile(from);
}

bool makeFolder(const std::string &path)
{
    if (::mkdir(onSystem(path), 0777) == 0) {
        shareCreatedFolder(path);
        return true;
    }
    return errno == EEXIST && fileStatus(path).isFolder();
}

bool removeFolder(const std::string &path)
{
    return ::rmdir(onSystem(path)) == 0 || errno == ENOENT;
}

}  // namespace tavro::platform
