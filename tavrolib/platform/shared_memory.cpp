#include "platform/shared_memory.h"

#include "platform/file_lock.h"
#include "platform/places.h"
#include "platform/system_text.h"
#include "platform/safe_name.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tavro::platform {

namespace {

std::string zoneFolder()
{
    std::string runtime = runtimeFolder();
    if (runtime.empty())
        return {};
    std::string folder = runtime + "zone/";
    ::mkdir(onSystem(folder), 0700);
    return folder;
}

void *mapFd(int fd, std::size_t size, bool readOnly)
{
    void *p = ::mmap(nullptr, size, readOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : p;
}

// A new segment of `size` zero bytes, replacing whatever a dead holder left.
UniqueFd createSegment(const std::string &segment, std::size_t size)
{
    ::shm_unlink(segment.c_str());
    UniqueFd fd(::shm_open(segment.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid())
        return {};
    if (::fchmod(fd.get(), 0600) != 0 || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
        ::shm_unlink(segment.c_str());
        return {};
    }
    return fd;
}

// The segment a live holder maps, when it is ours and private to us.
UniqueFd existingSegment(const std::string &segment, std::size_t &size, bool readOnly)
{
    UniqueFd fd(::shm_open(segment.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0
        || st.st_size <= 0)
        return {};
    size = static_cast<std::size_t>(st.st_size);
    return fd;
}

}  // namespace

SharedMemory::SharedMemory(SharedMemory &&other) noexcept
    : base_(std::exchange(other.base_, nullptr)), size_(std::exchange(other.size_, 0)),
      segment_(std::move(other.segment_)), guard_(std::move(other.guard_)), lock_(std::move(other.lock_))
{
}

SharedMemory &SharedMemory::operator=(SharedMemory &&other) noexcept
{
    if (this != &other) {
        close();
        base_ = std::exchange(other.base_, nullptr);
        size_ = std::exchange(other.size_, 0);
        segment_ = std::move(other.segment_);
        guard_ = std::move(other.guard_);
        lock_ = std::move(other.lock_);
    }
    return *this;
}

std::string SharedMemory::segmentName(std::string_view name)
{
    std::string file = safeFileName(name);
    if (file.empty() || runtimeFolder().empty())
        return {};
    return "/tavro-" + sessionKey() + "-" + file;
}

std::string SharedMemory::lockPath(std::string_view name)
{
    std::string folder = zoneFolder();
    std::string file = safeFileName(name);
    return folder.empty() || file.empty() ? std::string() : folder + file;
}

SharedMemory SharedMemory::open(std::string_view name, std::size_t size, Outcome *outcome)
{
    return map(name, size, true, false, outcome);
}

SharedMemory SharedMemory::attachExisting(std::string_view name, bool readOnly)
{
    if (name.empty())
        return {};
    return map(name, 1, false, readOnly, nullptr);
}

SharedMemory SharedMemory::map(std::string_view name, std::size_t size, bool mayCreate, bool readOnly,
                               Outcome *outcome)
{
    if (outcome)
        *outcome = Outcome::Failed;
    SharedMemory memory;
    if (size == 0)
        return memory;
    if (name.empty()) {
        void *p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return memory;
        memory.base_ = p;
        memory.size_ = size;
        if (outcome)
            *outcome = Outcome::Created;
        return memory;
    }
    std::string lockFile = lockPath(name);
    std::string segment = segmentName(name);
    if (lockFile.empty() || segment.empty())
        return memory;
    // Without a lock file no program has mapped the segment since its last
    // one closed it or its leftovers were removed: nothing to attach, and
    // looking makes no files.
    struct stat st {};
    if (!mayCreate && ::lstat(onSystem(lockFile), &st) != 0)
        return memory;
    std::string guardFile = zoneFolder() + '.' + safeFileName(name);
    UniqueFd guard = lockExclusive(guardFile);
    UniqueFd lock = guard.valid() ? openLockFile(lockFile) : UniqueFd();
    if (!lock.valid())
        return memory;
    // Nobody holds the lock: nobody maps the segment, whatever is left of it.
    bool alone = lockFd(lock.get(), LOCK_EX | LOCK_NB);
    if (!alone && errno != EWOULDBLOCK)
        return memory;
    if (alone && !mayCreate) {
        // What a holder that died left: under the guard nobody can open or
        // attach meanwhile, so its segment and lock file go. The guard file
        // stays: a program waiting for it would lock a removed file.
        ::shm_unlink(segment.c_str());
        ::unlink(onSystem(lockFile));
        return memory;
    }
    std::size_t mapped = size;
    UniqueFd fd = alone ? createSegment(segment, size) : existingSegment(segment, mapped, readOnly);
    void *p = fd.valid() ? mapFd(fd.get(), mapped, readOnly) : nullptr;
    if (!p) {
        if (alone)
            ::shm_unlink(segment.c_str());
        return memory;
    }
    if (!lockFd(lock.get(), LOCK_SH)) {
        ::munmap(p, mapped);
        if (alone)
            ::shm_unlink(segment.c_str());
        return memory;
    }
    memory.base_ = p;
    memory.size_ = mapped;
    memory.segment_ = std::move(segment);
    memory.guard_ = std::move(guardFile);
    memory.lock_ = std::move(lock);
    if (outcome)
        *outcome = alone ? Outcome::Created : Outcome::Attached;
    return memory;
}

void SharedMemory::close()
{
    if (!base_)
        return;
    ::munmap(base_, size_);
    base_ = nullptr;
    size_ = 0;
    if (!segment_.empty()) {
        UniqueFd guard = lockExclusive(guard_);
        // Under the guard nobody else opens or closes; an exclusive lock
        // succeeds only when no other process holds the segment.
        if (guard.valid() && lockFd(lock_.get(), LOCK_EX | LOCK_NB))
            ::shm_unlink(segment_.c_str());
    }
    lock_.reset();
    segment_.clear();
    guard_.clear();
}

}  // namespace tavro::platform
