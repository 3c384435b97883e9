/*
 * Turns stat results into FileStamp values, and reads a whole regular file together with the stamp
 * of the same open descriptor, so content and identity describe one version even when the name is
 * replaced meanwhile.
 */
#include "platform/file_snapshot.h"

#include "platform/system_text.h"

#include "platform/read_file.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tavro::platform {

namespace {

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    // Seconds and nanoseconds combine into one count, e.g. 5 s and 20 ns give 5000000020.
    stamp.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.changed = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    stamp.mode = st.st_mode & 07777;
    return stamp;
}

}  // namespace

bool statFile(const std::string &path, FileStamp *stamp)
{
    struct stat st {};
    if (::stat(onSystem(path), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *stamp = stampOf(st);
    return true;
}

FileSnapshot readSnapshot(const std::string &path)
{
    FileSnapshot snapshot;
    struct stat st {};
    // lstat comes first, so a dangling link or an entry that cannot be opened still counts as
    // existing.
    snapshot.exists = ::lstat(onSystem(path), &st) == 0;
    // O_NONBLOCK keeps the open of a FIFO from waiting; the S_ISREG test then rejects it.
    UniqueFd fd(::open(onSystem(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return snapshot;
    snapshot.exists = true;
    snapshot.stamp = stampOf(st);
    snapshot.content = readAll(fd.get(), &snapshot.read);
    // Partial content is dropped, so content is either the whole file or empty.
    if (!snapshot.read)
        snapshot.content.clear();
    return snapshot;
}

}  // namespace tavro::platform
