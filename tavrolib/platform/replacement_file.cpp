#include "platform/replacement_file.h"

#include "platform/system_text.h"

#include "platform/file_status.h"
#include "platform/read_file.h"
#include "platform/shared_place.h"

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

// Starts the writing of the file open as `fd` towards the disk and closes
// `fd`; false, errno telling why, when either fails.
bool startAndClose(int fd)
{
    const bool started = ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!started)
        errno = error;
    return started && closed;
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
    ::fchmod(fd_.get(), sharedMode(target_, mode));
}

ReplacementFile::ReplacementFile(std::string target, mode_t mode)
    : target_(std::move(target)), commitMode_(static_cast<int>(sharedMode(target_, mode & 07777)))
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
// a close reports, and this thread notes what its own calls report.
class FlushBatch::Writer {
public:
    Writer() : thread_([this] { run(); }) {}
    ~Writer() { stop(); }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Takes `fd` of `file` over; false when enough files wait already (the
    // caller then starts this one itself, and no descriptors pile up).
    bool hand(int fd, const std::string &file)
    {
        bool wake = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (waiting_.size() >= kMaxWaiting)
                return false;
            waiting_.push_back({fd, file});
            wake = waiting_.size() == kGroup;
        }
        if (wake)
            wake_.notify_one();
        return true;
    }

    // Starts the files still waiting, ends the thread and returns the files
    // whose writing could not be started or whose descriptor did not close.
    std::vector<FlushFailure> stop()
    {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> hold(lock_);
                stop_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        return std::move(failures_);
    }

private:
    static constexpr std::size_t kMaxWaiting = 64;
    // Files are handed on in groups: waking the thread for each one would
    // cost the copying thread more than the writing it starts.
    static constexpr std::size_t kGroup = 32;

    struct Waiting {
        int fd;
        std::string file;
    };

    void run()
    {
        // It should not push the copying thread off its processor: it waits
        // for its turn like a background job.
        sched_param batch{};
        ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &batch);
        for (;;) {
            std::deque<Waiting> group;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return stop_ || waiting_.size() >= kGroup; });
                if (waiting_.empty())
                    return;
                group.swap(waiting_);
            }
            // Only this thread touches the failures until it has ended.
            for (const Waiting &file : group) {
                if (startAndClose(file.fd))
                    continue;
                const int error = errno;
                failures_.push_back({file.file, false, error});
            }
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Waiting> waiting_;
    bool stop_ = false;
    std::vector<FlushFailure> failures_;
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
    finish();
}

std::vector<FlushFailure> FlushBatch::finish()
{
    if (finished_ || outer_)
        return {};
    finished_ = true;
    activeBatch = nullptr;
    // Every file's writing has started before the flush waits for it.
    std::vector<FlushFailure> failures = std::move(failures_);
    if (writer_) {
        std::vector<FlushFailure> written = writer_->stop();
        failures.insert(failures.end(), written.begin(), written.end());
        writer_.reset();
    }
    for (const Folder &folder : folders_) {
        if (::syncfs(folder.fd.get()) == 0)
            continue;
        const int error = errno;
        failures.push_back({folder.path, true, error});
    }
    return failures;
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
    // A file system whose folder cannot be opened is flushed file by file.
    UniqueFd fd(::open(onSystem(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    activeBatch->folders_.push_back({folder, st.st_dev, std::move(fd)});
    return true;
}

void FlushBatch::startWriting(int fd, const std::string &file)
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
    if (copy >= 0 && activeBatch->writer_->hand(copy, file))
        return;
    if (copy >= 0 ? startAndClose(copy) : ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0)
        return;
    const int error = errno;
    activeBatch->failures_.push_back({file, false, error});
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
        FlushBatch::startWriting(fd_.get(), target_);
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
