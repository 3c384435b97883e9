#include "platform/process.h"

#include "platform/system_text.h"

#include "platform/read_file.h"
#include "platform/wait.h"
#include "platform/lasting.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tavro::platform {

namespace {

// Children started by spawnProcess that nobody has reaped yet, and the exit
// codes of those that were reaped.
struct Children {
    std::mutex mutex;
    std::set<pid_t> running;
    std::map<pid_t, int32_t> ended;
};

Children &children()
{
    static Lasting<Children> instance;
    return *instance;
}

struct ProcessStat {
    char state = 0;
    uint64_t startTime = 0;
};

// State and start time from /proc/PID/stat ("pid (name) S ppid ...", start
// time is field 22). The name may hold blanks and parentheses, so the fields
// are counted from the last ')'.
std::optional<ProcessStat> readProcessStat(pid_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    std::string text = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    ProcessStat stat;
    std::size_t at = close + 1;
    for (int field = 3; field <= 22; ++field) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return std::nullopt;
        std::size_t end = text.find(' ', at);
        std::string value = text.substr(at, end - at);
        if (field == 3)
            stat.state = value.empty() ? 0 : value[0];
        else if (field == 22)
            stat.startTime = std::strtoull(value.c_str(), nullptr, 10);
        at = end;
    }
    return stat;
}

bool isExecutableFile(const std::string &path)
{
    struct stat st {};
    return ::stat(onSystem(path), &st) == 0 && S_ISREG(st.st_mode) && ::access(onSystem(path), X_OK) == 0;
}

int32_t exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// `path` made absolute against our current folder, so that a program
// started in another folder is still the one meant.
std::string absolute(std::string path)
{
    if (path.empty() || path.front() == '/')
        return path;
    char here[4096];
    return ::getcwd(here, sizeof here) ? fromSystem(here) + '/' + path : path;
}

// Our environment with `entries` ("NAME=value") put in, each replacing a
// variable of the same name.
std::vector<std::string> withEntries(const std::vector<std::string> &entries)
{
    std::vector<std::string> result;
    if (entries.empty())
        return result;
    auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    for (char **at = environ; at && *at; ++at) {
        std::string_view current(*at);
        bool replaced = false;
        for (const std::string &entry : entries)
            replaced = replaced || nameOf(entry) == nameOf(current);
        if (!replaced)
            result.emplace_back(current);
    }
    result.insert(result.end(), entries.begin(), entries.end());
    return result;
}

}  // namespace

std::string findProgram(std::string_view word)
{
    if (word.empty())
        return {};
    if (word.find('/') != std::string_view::npos)
        return absolute(std::string(word));
    const std::string path = environmentValue("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find(':', start), path.size());
        std::string_view folder = std::string_view(path).substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + '/' + std::string(word);
        if (isExecutableFile(candidate))
            return absolute(candidate);
        start = end + 1;
    }
    return {};
}

pid_t spawnProcess(const std::vector<std::string> &words, const SpawnOptions &options)
{
    if (words.empty())
        return 0;
    std::string program = findProgram(words[0]);
    if (program.empty())
        return 0;
    // The words, paths and environment entries are library texts; the new
    // program gets them as the system writes them.
    std::vector<std::string> systemWords;
    for (const std::string &word : words)
        systemWords.push_back(toSystem(word));
    std::vector<char *> argv;
    for (std::string &word : systemWords)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The output files are opened before the change of folder, so a relative
    // name counts from our folder.
    const std::string output = toSystem(absolute(options.outputFile));
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    const std::string errors = toSystem(absolute(options.errorFile));
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (!options.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, onSystem(options.folder));
    std::vector<std::string> entries;
    for (const std::string &entry : options.environment)
        entries.push_back(toSystem(entry));
    std::vector<std::string> environment = withEntries(entries);
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The new program starts with default signal handling and nothing blocked,
    // whatever this process has changed.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.detach)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);

    Children &known = children();
    std::lock_guard lock(known.mutex);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, onSystem(program), &actions, &attributes, argv.data(),
                         options.environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        return 0;
    known.ended.erase(pid);
    known.running.insert(pid);
    return pid;
}

bool processRunning(pid_t pid)
{
    auto stat = readProcessStat(pid);
    return stat && stat->state != 'Z' && stat->state != 'X';
}

std::optional<int32_t> processExitCode(pid_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    Children &known = children();
    {
        std::lock_guard lock(known.mutex);
        if (auto it = known.ended.find(pid); it != known.ended.end())
            return it->second;
        if (known.running.count(pid)) {
            int status = 0;
            pid_t reaped;
            do
                reaped = ::waitpid(pid, &status, WNOHANG);
            while (reaped < 0 && errno == EINTR);
            if (reaped == 0)
                return kStillActive;
            known.running.erase(pid);
            if (reaped == pid)
                return known.ended[pid] = exitCodeOf(status);
        }
    }
    if (processRunning(pid))
        return kStillActive;
    if (readProcessStat(pid))
        return 0;  // ended, not yet reaped by its parent
    return std::nullopt;
}

std::optional<ProcessEnd> waitForExit(pid_t pid)
{
    Children &known = children();
    {
        std::lock_guard lock(known.mutex);
        if (auto it = known.ended.find(pid); it != known.ended.end())
            return ProcessEnd{it->second, 0};
        if (pid <= 0 || !known.running.count(pid))
            return std::nullopt;
    }
    // The lock is not held while waiting: other threads may still ask about
    // their children, and one that reaps this child first leaves its code.
    int status = 0;
    pid_t reaped;
    do
        reaped = ::waitpid(pid, &status, 0);
    while (reaped < 0 && errno == EINTR);
    std::lock_guard lock(known.mutex);
    if (reaped != pid) {
        auto it = known.ended.find(pid);
        return it == known.ended.end() ? std::nullopt : std::optional(ProcessEnd{it->second, 0});
    }
    known.running.erase(pid);
    known.ended[pid] = exitCodeOf(status);
    return WIFSIGNALED(status) ? ProcessEnd{0, WTERMSIG(status)} : ProcessEnd{WEXITSTATUS(status), 0};
}

bool terminateProcess(pid_t pid)
{
    return pid > 0 && ::kill(pid, SIGKILL) == 0;
}

bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds wait)
{
    return waitUntil([pid] { return processExitCode(pid) != kStillActive; }, wait);
}

uint64_t processStartTime(pid_t pid)
{
    auto stat = readProcessStat(pid);
    return stat && stat->state != 'Z' && stat->state != 'X' ? stat->startTime : 0;
}

}  // namespace tavro::platform
