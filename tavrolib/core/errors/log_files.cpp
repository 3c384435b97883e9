/*
 * Appends a run's text to the channel's logs. appendToLogs frames the text, then writes it to the
 * unlimited log and to the current file of the two-file log, each under a lock on its folder. When
 * one log fails, the failure is recorded in the result's failures and the other log still gets the
 * text; a log counts as written exactly when it added no failure. The two-file log alternates
 * between its files by modification time and a size limit.
 */
#include "core/errors/log_files.h"

#include "platform/append_file.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "core/frame/hooks.h"

#include <cerrno>
#include <cstring>

namespace tavro::errors {

namespace {

constexpr int kCommonLogKind = 4;

// A failed write is skipped: the other logs and outputs still take the run.
// The failure, with the system's reason, is added to `failures`.
void appendToLog(const std::string &path, std::string_view chunk, std::string &failures)
{
    platform::makeWritable(path);
    // errno is cleared so that a failure which sets no errno is reported as a short write.
    errno = 0;
    bool written;
    if (platform::fileExists(path)) {
        written = platform::appendToFile(path, chunk);
    } else {
        std::string fresh = "-\r\n";
        fresh += chunk;
        written = platform::appendToFile(path, fresh);
    }
    if (!written)
        failures += (failures.empty() ? "" : "; ") + path + ": " + (errno ? std::strerror(errno) : "short write");
}

// The log's folder is created when missing and held locked while `write`
// runs; a folder that cannot be made is added to `failures` instead.
template <class Write>
void underFolderLock(const std::string &file, std::string &failures, Write write)
{
    std::string folder = folderOf(file);
    if (!platform::makeFolders(folder)) {
        failures += (failures.empty() ? "" : "; ") + folder + ": " + std::strerror(errno);
        return;
    }
    platform::UniqueFd lock = platform::lockFolder(folder);
    write();
}

}  // namespace

std::string folderOf(const std::string &path)
{
    // Without a '/', npos + 1 wraps to 0 and the result is empty; "a/b/c.log" gives "a/b/".
    return path.substr(0, path.rfind('/') + 1);
}

std::string automaticLogName(const char *extension, const char *modifier)
{
    return hooks::logFileName(kCommonLogKind, nullptr, extension, modifier);
}

std::string currentTwoFile(const TwoFileLog &log)
{
    platform::FileStatus first = platform::fileStatus(log.file1);
    platform::FileStatus second = platform::fileStatus(log.file2);
    // When both files exist with equal times, the second is chosen; when only one exists, that one
    // is chosen.
    bool useFirst = first.isFile() && (!second.isFile() || first.modified > second.modified);
    if (!first.isFile() && !second.isFile())
        useFirst = true;
    const platform::FileStatus &current = useFirst ? first : second;
    // Example: with the limit 0x20000, a current file of 131073 bytes switches the choice to the
    // other file, which is deleted first so that it starts afresh.
    if (current.isFile() && static_cast<int64_t>(current.size) > log.limit) {
        useFirst = !useFirst;
        platform::removeFile(useFirst ? log.file1 : log.file2);
    }
    return useFirst ? log.file1 : log.file2;
}

LogsWritten appendToLogs(const Channel &channel, std::string_view content, std::string_view frame)
{
    LogsWritten result;
    std::string &failures = result.failures;
    // Nothing is tried, so noneTookIt stays false and no chunk is kept.
    if (content.empty())
        return result;
    std::string chunk;
    if (!frame.empty()) {
        chunk.reserve(content.size() + frame.size() + kFrameEnd.size() + 4);
        chunk.append(frame).append("\r\n").append(content).append(kFrameEnd).append("\r\n");
        content = chunk;
    }
    const auto write = [&](const std::string &file, auto current) {
        ++result.tried;
        const std::size_t before = failures.size();
        // current() runs inside the folder lock, so choosing and deleting a two-file log both
        // happen while the lock is held.
        underFolderLock(file, failures, [&] { appendToLog(current(), content, failures); });
        if (failures.size() == before)
            ++result.written;
    };
    const UnlimitedLog &unlimited = channel.unlimited;
    if (!unlimited.file.empty())
        write(unlimited.file, [&] { return unlimited.file; });
    const TwoFileLog &twoFile = channel.twoFile;
    if (!twoFile.file1.empty() && !twoFile.file2.empty())
        write(twoFile.file1, [&] { return currentTwoFile(twoFile); });
    if (result.noneTookIt())
        result.chunk = content;
    return result;
}

}  // namespace tavro::errors
