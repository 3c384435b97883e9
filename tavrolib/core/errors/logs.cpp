#include "core/errors/logs.h"

#include "core/errors/log_files.h"
#include "core/frame/hooks.h"
#include "platform/append_file.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/name_hash.h"
#include "platform/named_mutex.h"
#include "platform/places.h"
#include "platform/read_file.h"

#include <sys/file.h>

#include <cstdio>
#include <mutex>

namespace tavro::errors::logs {

namespace {

constexpr int kUserLogKind = 5;

// Holds the working files' lock in one mode for a scope; nothing when
// there is no lock (no runtime folder): runs then neither wait for nor know
// of each other.
class Hold {
public:
    Hold(const platform::UniqueFd &lock, int operation) : fd_(lock.get())
    {
        if (fd_ >= 0)
            platform::lockFd(fd_, operation);
    }
    ~Hold()
    {
        if (fd_ >= 0)
            platform::lockFd(fd_, LOCK_UN);
    }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

private:
    int fd_;
};

// "<program>log.$err" and ".$log" in the user's log folder, or without a
// path system beside the executable.
std::string workingFile(const char *extension)
{
    return hooks::logFileName(kUserLogKind, "log", extension, "log");
}

std::string lockKey(const WorkingFiles &files)
{
    return "errors-" + platform::nameHash(files.log);
}

// Appends one working file to the logs, framed when `frame` is given. A run
// that no log could take is not lost with the working files: it is added
// to "<program>log.kept" beside them, and standard error says so once.
void mergeFile(const Channel &channel, const std::string &file, std::string_view frame)
{
    const LogsWritten logs = appendToLogs(channel, platform::readWholeFile(file), frame);
    if (!logs.noneTookIt())
        return;
    const std::string kept = file.substr(0, file.rfind('.')) + ".kept";
    const bool keptWritten = platform::appendToFile(kept, logs.chunk);
    static std::once_flag once;
    std::call_once(once, [&] {
        std::fprintf(stderr, "tavro: cannot write the log (%s); %s\n", logs.failures.c_str(),
                     keptWritten ? ("this run's lines are kept in " + kept).c_str() : "this run's lines are lost");
    });
}

void deleteWorkingFiles(const WorkingFiles &files)
{
    platform::removeFile(files.err);
    platform::removeFile(files.log);
    if (!files.errorMark.empty())
        platform::removeFile(files.errorMark);
}

void closeFiles(WorkingFiles &files)
{
    files.errFile.close();
    files.logFile.close();
}

// Appends a line to one working file. A closed file, or one that fails the
// write, is opened anew, its folder made again when it is gone, and the
// line written once more.
void appendLine(const std::string &path, platform::AppendFile &file, std::string_view line)
{
    if (file.isOpen() && file.append(line))
        return;
    if (file.open(path) || (platform::makeFolders(folderOf(path)) && file.open(path)))
        file.append(line);
}

}  // namespace

void openWorkingFiles(WorkingFiles &files)
{
    files.err = workingFile("$err");
    files.log = workingFile("$log");
    if (files.err.empty() || files.log.empty()) {
        files.err.clear();
        files.log.clear();
        return;
    }
    platform::makeFolders(folderOf(files.log));
    std::string runtime = platform::runtimeFolder();
    if (!runtime.empty()) {
        files.lock = platform::openLockFile(runtime + lockKey(files) + ".lock");
        files.errorMark = runtime + lockKey(files) + ".error";
    }
}

void closeWorkingFiles(WorkingFiles &files)
{
    closeFiles(files);
    files.alive.close();
    files.lock.reset();
    files.err.clear();
    files.log.clear();
    files.errorMark.clear();
}

void startRun(Channel &channel)
{
    WorkingFiles &files = channel.working;
    if (files.log.empty())
        return;
    Hold hold(files.lock, LOCK_EX);
    bool othersRunning = false;
    files.alive = platform::NamedMutex::create(lockKey(files), &othersRunning);
    if (othersRunning)
        return;
    if (platform::fileExists(files.err))
        mergeFile(channel, files.err, kHangFrame);
    else if (platform::fileExists(files.log))
        mergeFile(channel, files.log, {});
    deleteWorkingFiles(files);
}

void addLine(Channel &channel, std::string_view line)
{
    WorkingFiles &files = channel.working;
    if (files.log.empty())
        return;
    auto now = std::chrono::steady_clock::now();
    if (now - files.named >= kNameCheckInterval) {
        files.named = now;
        if (!files.errFile.stillNamed() || !files.logFile.stillNamed())
            closeFiles(files);
    }
    appendLine(files.err, files.errFile, line);
    appendLine(files.log, files.logFile, line);
}

void endRun(Channel &channel, bool framed)
{
    WorkingFiles &files = channel.working;
    closeFiles(files);
    if (!files.log.empty()) {
        Hold hold(files.lock, LOCK_EX);
        files.alive.close();
        if (platform::NamedMutex::exists(lockKey(files))) {
            // Other runs still add lines: the last of them takes all to the logs.
            if (framed && channel.errorRun)
                platform::appendToFile(files.errorMark, {});
        } else {
            bool errorRun = channel.errorRun || (!files.errorMark.empty() && platform::fileExists(files.errorMark));
            if (framed && errorRun)
                mergeFile(channel, files.err, kErrorFrame);
            else
                mergeFile(channel, files.log, {});
            deleteWorkingFiles(files);
        }
    }
    files.alive.close();
    channel.runStarted = false;
    channel.errorRun = false;
}

}  // namespace tavro::errors::logs
