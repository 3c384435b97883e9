#include "platform/replacement_file.h"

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
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: the check and the rename are two steps.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target))
{
    temp_ = folderOf(target_) + "/" + kReplacementPrefix + "XXXXXX";
    int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd < 0) {
        temp_.clear();
        return;
    }
    fd_.reset(fd);
    struct stat st {};
    mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~processUmask());
    ::fchmod(fd, mode);
}

ReplacementFile::~ReplacementFile()
{
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

bool ReplacementFile::write(const void *data, std::size_t size)
{
    return valid() && writeAll(fd_.get(), data, size);
}

namespace {
// The batch that flushes, null while none lives.
FlushBatch *activeBatch = nullptr;
}  // namespace

FlushBatch::FlushBatch() : outer_(activeBatch)
{
    if (!outer_)
        activeBatch = this;
}

FlushBatch::~FlushBatch()
{
    if (outer_)
        return;
    activeBatch = nullptr;
    for (const std::string &folder : folders_) {
        UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.valid())
            ::syncfs(fd.get());
    }
}

bool FlushBatch::note(const std::string &folder)
{
    if (!activeBatch)
        return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    for (const std::string &known : activeBatch->folders_) {
        struct stat other {};
        if (::stat(known.c_str(), &other) == 0 && other.st_dev == st.st_dev)
            return true;
    }
    activeBatch->folders_.push_back(folder);
    return true;
}

bool ReplacementFile::commit(bool replace)
{
    if (!valid())
        return false;
    bool ok = FlushBatch::note(folderOf(target_)) || ::fsync(fd_.get()) == 0;
    ok = ::close(fd_.release()) == 0 && ok;
    if (!ok)
        return false;
    if (replace ? ::rename(temp_.c_str(), target_.c_str()) != 0 : !renameNoReplace(temp_, target_))
        return false;
    temp_.clear();
    return true;
}

}  // namespace tavro::platform
