#include "platform/replacement_file.h"

#include "platform/system_text.h"

#include "platform/file_status.h"
#include "platform/read_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// The batch that flushes, null while none lives.
FlushBatch *activeBatch = nullptr;

// The umask from /proc, which reads it without changing it.
mode_t processUmask()
{
    std::string status = readWholeFile("/proc/self/status");
    std::size_t at = status.find("\nUmask:");
    if (at == std::string::npos)
        return 022;
    return static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8) & 0777);
}

// Calls `write`(bytes, count, bytes written so far) until every byte is
// written; an interrupted call is repeated, any other failure ends it.
template <typename Write>
bool writeEvery(const void *data, std::size_t size, Write write)
{
    const char *bytes = static_cast<const char *>(data);
    for (std::size_t done = 0; done < size;) {
        ssize_t n = write(bytes + done, size - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool writeAll(int fd, const void *data, std::size_t size)
{
    return writeEvery(data, size, [fd](const char *p, std::size_t n, std::size_t) { return ::write(fd, p, n); });
}

bool writeAllAt(int fd, const void *data, std::size_t size, off_t offset)
{
    return writeEvery(data, size, [fd, offset](const char *p, std::size_t n, std::size_t done) {
        return ::pwrite(fd, p, n, offset + static_cast<off_t>(done));
    });
}

bool renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, onSystem(from), AT_FDCWD, onSystem(to), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: the check and the rename are two steps.
    struct stat st {};
    if (::lstat(onSystem(to), &st) == 0)
        return false;
    return ::rename(onSystem(from), onSystem(to)) == 0;
}

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target))
{
    if (!open())
        return;
    struct stat st {};
    mode_t mask = activeBatch ? activeBatch->umask() : processUmask();
    mode_t mode = ::stat(onSystem(target_), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(fd_.get(), mode);
}

ReplacementFile::ReplacementFile(std::string target, mode_t mode)
    : target_(std::move(target)), commitMode_(static_cast<int>(mode & 07777))
{
    open();
}

bool ReplacementFile::open()
{
    std::string name = toSystem(folderOf(target_)) + "/" + kReplacementPrefix + "XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    temp_ = fromSystem(name);
    fd_.reset(fd);
    return true;
}

ReplacementFile::~ReplacementFile()
{
    if (!temp_.empty())
        ::unlink(onSystem(temp_));
}

bool ReplacementFile::write(const void *data, std::size_t size)
{
    return valid() && writeAll(fd_.get(), data, size);
}

FlushBatch::FlushBatch() : outer_(activeBatch)
{
    if (outer_)
        return;
    activeBatch = this;
    umask_ = processUmask();
}

FlushBatch::~FlushBatch()
{
    if (outer_)
        return;
    activeBatch = nullptr;
    for (const Folder &folder : folders_) {
        UniqueFd fd(::open(onSystem(folder.path), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.valid())
            ::syncfs(fd.get());
    }
}

bool FlushBatch::note(const std::string &folder)
{
    if (!activeBatch)
        return false;
    // Most replacements of a batch go to a folder it already knows.
    for (const Folder &known : activeBatch->folders_)
        if (known.path == folder)
            return true;
    struct stat st {};
    if (::stat(onSystem(folder), &st) != 0)
        return false;
    for (const Folder &known : activeBatch->folders_)
        if (known.device == st.st_dev)
            return true;
    activeBatch->folders_.push_back({folder, st.st_dev});
    return true;
}

bool ReplacementFile::commit(bool replace)
{
    if (!valid())
        return false;
    if (commitMode_ >= 0)
        ::fchmod(fd_.get(), static_cast<mode_t>(commitMode_));
    // In a batch the file's blocks start towards the disk now, without
    // waiting, so that the batch's flush at its end finds most of them there.
    bool batched = FlushBatch::note(folderOf(target_));
    if (batched)
        ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    bool ok = batched || ::fsync(fd_.get()) == 0;
    ok = ::close(fd_.release()) == 0 && ok;
    if (!ok)
        return false;
    if (replace ? ::rename(onSystem(temp_), onSystem(target_)) != 0 : !renameNoReplace(temp_, target_))
        return false;
    temp_.clear();
    return true;
}

}  // namespace tavro::platform
