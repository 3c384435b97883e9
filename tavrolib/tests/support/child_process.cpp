/*
 * Starts a helper program on two pipes, one to its standard input and one from its standard
 * output, and drives it from the test. The constructor leaves pid_ at -1 when a pipe or the spawn
 * fails, which started(), wait(), running(), kill() and the destructor all check first. Once
 * running() or wait() has reaped the child, or kill() has, pid_ is -1 again, so the child is
 * reaped at most once. readLine() keeps bytes after the first newline in pending_ for the next
 * call.
 */
#include "support/child_process.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child sees the current environment, including variables a test
// changed with setenv.
extern char **environ;

namespace tavro::test {

ChildProcess::ChildProcess(const std::string &program, const std::vector<std::string> &args)
{
    int in[2], out[2];
    // Close-on-exec: a later child must not keep this one's pipes open.
    if (pipe2(in, O_CLOEXEC) != 0)
        return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 puts the pipe ends on descriptors 0 and 1, and those copies do not carry close-on-exec,
    // so they survive the exec.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child closes the parent's ends; otherwise its own input would never reach end of file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0)
        kill();
    if (toChild_ >= 0)
        ::close(toChild_);
    if (fromChild_ >= 0)
        ::close(fromChild_);
}

void ChildProcess::sendLine(const std::string &line)
{
    std::string data = line + "\n";
    const char *p = data.data();
    size_t left = data.size();
    while (left > 0 && toChild_ >= 0) {
        ssize_t n = ::write(toChild_, p, left);
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

std::string ChildProcess::readLine()
{
    for (;;) {
        auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return line;
        }
        char buf[256];
        // At end of output or on a read error, whatever is pending comes back even without a
        // newline, and an empty result means nothing was left.
        ssize_t n = fromChild_ >= 0 ? ::read(fromChild_, buf, sizeof buf) : 0;
        if (n <= 0) {
            std::string rest;
            rest.swap(pending_);
            return rest;
        }
        pending_.append(buf, static_cast<size_t>(n));
    }
}

int ChildProcess::wait()
{
    // Closing the input first lets a child that reads to end of file finish before waitpid blocks.
    if (toChild_ >= 0) {
        ::close(toChild_);
        toChild_ = -1;
    }
    if (pid_ <= 0)
        return -1;
    int status = 0;
    pid_t pid = pid_;
    pid_ = -1;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0)
        return true;
    pid_ = -1;
    return false;
}

void ChildProcess::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string helperPath(const std::string &name)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return name;
    std::string path(self, static_cast<size_t>(n));
    // readlink does not add a terminator, so n bounds the text. With "/build/tests/unit" and
    // "helper" this gives "/build/tests/helper". With no slash, rfind gives npos and npos + 1 is
    // 0, so the result is the bare name.
    return path.substr(0, path.rfind('/') + 1) + name;
}

}  // namespace tavro::test
