#include "platform/replacement_file.h"

#include "platform/system_text.h"

#include "platform/file_status.h"
#include "platform/read_file.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// The batch that flushes, null while none lives on this thread.
thread_local FlushBatch *activeBatch = nullptr;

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

// The thread that starts the writing of finished files, so that the copying
// thread goes on with the next file meanwhile. It works on duplicates of the
// files' descriptors: the copying thread still closes its own and sees what
// a close reports.
class FlushBatch::Writer {
public:
    Writer() : thread_([this] { run(); }) {}
    ~Writer()
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Takes `fd` over; false when enough files wait already (the caller
    // then starts this one itself, and no descriptors pile up).
    bool hand(int fd)
    {
        bool wake = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (waiting_.size() >= kMaxWaiting)
                return false;
            waiting_.push_back(fd);
            wake = waiting_.size() == kGroup;
        }
        if (wake)
            wake_.notify_one();
        return true;
    }

private:
    static constexpr std::size_t kMaxWaiting = 64;
    // Files are handed on in groups: waking the thread for each one would
    // cost the copying thread more than the writing it starts.
    static constexpr std::size_t kGroup = 32;

    void run()
    {
        // It should not push the copying thread off its processor: it waits
        // for its turn like a background job.
        sched_param batch{};
        ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &batch);
        for (;;) {
            std::deque<int> group;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return stop_ || waiting_.size() >= kGroup; });
                if (waiting_.empty())
                    return;
                group.swap(waiting_);
            }
            for (int fd : group) {
                ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
                ::close(fd);
            }
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<int> waiting_;
    bool stop_ = false;
    std::thread thread_;  // last: it starts when everything else is there
};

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
    // Every file's writing has started before the flush waits for it.
    writer_.reset();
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

void FlushBatch::startWriting(int fd)
{
    if (!activeBatch)
        return;
    if (!activeBatch->writer_) {
        try {
            activeBatch->writer_ = std::make_unique<Writer>();
        } catch (const std::system_error &) {
            // No thread to be had: this thread starts each file itself.
        }
    }
    int copy = activeBatch->writer_ ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (copy >= 0 && activeBatch->writer_->hand(copy))
        return;
    if (copy >= 0)
        ::close(copy);
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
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
        FlushBatch::startWriting(fd_.get());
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
