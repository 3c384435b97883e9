#include "core/errors/log_files.h"

#include "platform/append_file.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "core/frame/hooks.h"

namespace tavro::errors {

namespace {

constexpr int kCommonLogKind = 4;

// A failed write is skipped: the other logs and outputs still take the run.
void appendToLog(const std::string &path, std::string_view chunk)
{
    platform::makeWritable(path);
    if (platform::fileExists(path)) {
        platform::appendToFile(path, chunk);
        return;
    }
    std::string fresh = "-\r\n";
    fresh += chunk;
    platform::appendToFile(path, fresh);
}

// The log's folder is created when missing and held locked while `write` runs.
template <class Write>
void underFolderLock(const std::string &file, Write write)
{
    std::string folder = folderOf(file);
    platform::makeFolders(folder);
    platform::UniqueFd lock = platform::lockFolder(folder);
    write();
}

}  // namespace

std::string folderOf(const std::string &path)
{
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
    bool useFirst = first.isFile() && (!second.isFile() || first.modified > second.modified);
    if (!first.isFile() && !second.isFile())
        useFirst = true;
    const platform::FileStatus &current = useFirst ? first : second;
    if (current.isFile() && static_cast<int64_t>(current.size) > log.limit) {
        useFirst = !useFirst;
        platform::removeFile(useFirst ? log.file1 : log.file2);
    }
    return useFirst ? log.file1 : log.file2;
}

void appendToLogs(const Channel &channel, std::string_view content, std::string_view frame)
{
    if (content.empty())
        return;
    std::string chunk;
    if (!frame.empty()) {
        chunk.reserve(content.size() + frame.size() + kFrameEnd.size() + 4);
        chunk.append(frame).append("\r\n").append(content).append(kFrameEnd).append("\r\n");
        content = chunk;
    }
    const UnlimitedLog &unlimited = channel.unlimited;
    if (!unlimited.file.empty())
        underFolderLock(unlimited.file, [&] { appendToLog(unlimited.file, content); });
    const TwoFileLog &twoFile = channel.twoFile;
    if (!twoFile.file1.empty() && !twoFile.file2.empty())
        underFolderLock(twoFile.file1, [&] { appendToLog(currentTwoFile(twoFile), content); });
}

}  // namespace tavro::errors
