// A file system on a disk that fails under the writes: ext4 on a loop
// device whose backing file lies in a tmpfs far smaller than the file
// system. Writes are taken into memory as on any disk; once the tmpfs is
// full, writing them back to the device fails, so the flushes report the
// error (EIO, or ENOSPC from the device) as a dying disk would. The file
// system has no journal, so the failing writes are those of the files'
// data. Mounting needs root, mkfs.ext4 and a free loop device; where one is
// missing, skipReason() says so and nothing is mounted.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavro::setup::test {

class FailingDisk {
public:
    // Mounts the disk at `folder` + "/disk", its backing store at
    // `folder` + "/backing".
    explicit FailingDisk(const std::string &folder)
        : backing_(folder + "/backing"), mountPoint_(folder + "/disk")
    {
        if (::geteuid() != 0) {
            skipReason_ = "mounting a failing disk (tmpfs, loop device, ext4) needs root";
            return;
        }
        std::filesystem::create_directories(backing_);
        std::filesystem::create_directories(mountPoint_);
        if (!step({"mount", "-t", "tmpfs", "-o", "size=8m", "tavro-failing-disk", backing_}))
            return;
        backingMounted_ = true;
        const std::string image = backing_ + "/disk.img";
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, 256 << 20) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!sized) {
            skipReason_ = "cannot make the disk's image in a tmpfs";
            return;
        }
        if (!step({"mkfs.ext4", "-q", "-F", "-O", "^has_journal", "-E", "nodiscard", image}))
            return;
        std::string device;
        if (!step({"losetup", "-f", "--show", image}, &device))
            return;
        device_ = device.substr(0, device.find('\n'));
        if (!step({"mount", "-o", "errors=continue", device_, mountPoint_}))
            return;
        mounted_ = true;
    }
    ~FailingDisk()
    {
        if (mounted_ && !step({"umount", mountPoint_}))
            step({"umount", "-l", mountPoint_});
        if (!device_.empty())
            step({"losetup", "-d", device_});
        if (backingMounted_ && !step({"umount", backing_}))
            step({"umount", "-l", backing_});
    }
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

    // Why the disk could not be mounted; empty when it is.
    const std::string &skipReason() const { return skipReason_; }
    const std::string &path() const { return mountPoint_; }

private:
    // Runs `command` (no shell); true when it ended with 0. Otherwise the
    // reason to skip names it with its output.
    bool step(const std::vector<std::string> &command, std::string *output = nullptr)
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return fail(command, "no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            ::dup2(pipe[1], STDERR_FILENO);
            std::vector<char *> argv;
            for (const std::string &word : command)
                argv.push_back(const_cast<char *>(word.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipe[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return fail(command, text);
        if (output)
            *output = text;
        return true;
    }
    bool fail(const std::vector<std::string> &command, const std::string &output)
    {
        if (skipReason_.empty())
            skipReason_ = "cannot mount a failing disk: " + command.front() + " failed: " + output;
        return false;
    }

    std::string backing_, mountPoint_, device_, skipReason_;
    bool backingMounted_ = false, mounted_ = false;
};

}  // namespace tavro::setup::test
