// Processes: starting programs from an argument vector, watching them and
// ending them.
//
// A program is always started directly with posix_spawn, never through a
// shell. Children started here are reaped by the exit-code query, which
// keeps their exit codes, as a process handle keeps its process's code.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tavro::platform {

// The exit code a process reports while it runs.
constexpr int32_t kStillActive = 259;

struct SpawnOptions {
    std::string folder;   // current folder of the new process; empty: ours
    bool detach = false;  // a session of its own, away from our terminal
    // A file that takes the new process's standard output; empty: ours. It
    // is created new with mode 0600 and must not exist yet, so a file or a
    // link planted under that name is never written or followed (the start
    // then fails). A relative name counts from our current folder.
    std::string outputFile;
    // The same for the new process's standard error; empty: ours.
    std::string errorFile;
    // "NAME=value" entries that replace or extend our environment for the
    // new process.
    std::vector<std::string> environment;
};

// The file a program word names, as an absolute path: the word itself when
// it contains '/', otherwise the first executable file of that name along
// PATH. Empty when there is none.
std::string findProgram(std::string_view word);

// Starts findProgram(words[0]) with `words` as its argument vector and our
// environment. The new process id, or 0 when it could not be started.
pid_t spawnProcess(const std::vector<std::string> &words, const SpawnOptions &options = {});

// Whether `pid` names a live process (one that has not ended; a zombie has).
bool processRunning(pid_t pid);

// kStillActive while `pid` runs. Once it has ended: for a child started by
// spawnProcess its exit status (128 + the signal for one killed by a
// signal), for any other process 0. Nothing when pid names no process.
std::optional<int32_t> processExitCode(pid_t pid);

// How a child process ended: its exit status, or the signal that killed it.
struct ProcessEnd {
    int32_t exitCode = 0;  // the exit status; 0 when a signal ended it
    int signal = 0;        // the signal that killed it; 0 when it exited
};

// Blocks until the child `pid` started by spawnProcess ends, and reaps it;
// its exit code stays known to processExitCode. Nothing for a process that
// is no such child (or was reaped already without our record of it).
std::optional<ProcessEnd> waitForExit(pid_t pid);

// Kills `pid` at once. False when it could not be signalled.
bool terminateProcess(pid_t pid);

// Waits up to `wait` for `pid` to end; true when it has ended.
bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds wait);

// The start time of a live process (clock ticks after boot), which tells it
// from a later process that gets the same id; 0 when it does not run.
uint64_t processStartTime(pid_t pid);

}  // namespace tavro::platform
