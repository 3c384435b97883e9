/*
 * Walks a folder tree depth first and reports it through one callback. Each folder gets a poll,
 * then the folder event, a parent event, each file matching a mask, its subfolders and a leave
 * event. walkTree holds a process-wide recursive lock for the whole walk and resets the shared
 * stop flag at its start. A nonzero poll answer or C19_Stop sets the flag, and then every level of
 * the walk ends. The number of files reported is returned.
 */
#include "core/files/tree_scan.h"

#include "core/files/mask.h"
#include "core/files/path_text.h"
#include "platform/file_status.h"
#include "platform/folder_entries.h"

namespace tavro::scan {

namespace {

class Walker {
public:
    Walker(const Walk &walk, const Report &report) : walk_(walk), report_(report) {}

    int32_t files() const { return files_; }

    void folder(const std::string &path, int32_t depth)
    {
        if (report_(kPoll, nullptr, files_, 0, folderCount_, depth) != 0)
            stopFlag() = true;
        if (stopFlag())
            return;
        report_(kFolder, path.c_str(), files_, 0, folderCount_, depth);
        // Folders below the max depth are reported, with their leave event, but not read.
        if (depth <= walk_.maxDepth)
            content(path, depth);
        report_(kLeave, path.c_str(), files_, 0, folderCount_, depth);
    }

private:
    void content(const std::string &path, int32_t depth)
    {
        auto entries = platform::folderEntries(path);
        if (!entries)
            return;
        // Every folder has its ".." entry here.
        report_(kParent, path.c_str(), files_, 0, folderCount_, depth + 1);
        // Counts folders whose entries could be read.
        ++folderCount_;
        int32_t index = 0;
        // Masks form the outer loop, so a file matching two masks is reported twice, and index
        // keeps counting across masks.
        for (const std::string &mask : walk_.masks) {
            for (const platform::FolderEntry &entry : *entries) {
                if (entry.folder || !files::maskMatches(mask, entry.name))
                    continue;
                std::string file = paths::joinPath(path, entry.name);
                // Paths of kMaxPath bytes or more are skipped without an event.
                if (file.size() >= paths::kMaxPath)
                    continue;
                report_(kFile, file.c_str(), files_, index++, folderCount_, depth + 1);
                ++files_;
            }
        }
        for (const platform::FolderEntry &entry : *entries) {
            if (stopFlag())
                return;
            std::string sub = paths::joinPath(path, entry.name);
            if (entry.folder && sub.size() < paths::kMaxPath)
                folder(sub, depth + 1);
        }
    }

    const Walk &walk_;
    const Report &report_;
    int32_t files_ = 0;
    int32_t folderCount_ = 0;
};

std::string startFolder(const std::string &folder)
{
    std::string path = folder;
    // Trailing slashes go, but a lone "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

std::vector<std::string> masksOf(const char *const *masks, int32_t count)
{
    // No array means all files; an array with count 0 gives no masks, so no file matches.
    if (!masks)
        return {"*.*"};
    std::vector<std::string> list;
    for (int32_t i = 0; i < count; ++i)
        list.emplace_back(masks[i] ? masks[i] : "");
    return list;
}

std::atomic<bool> &stopFlag()
{
    static std::atomic<bool> flag{false};
    return flag;
}

std::recursive_mutex &scanLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int32_t walkTree(const Walk &walk, const Report &report)
{
    // The lock is recursive, so a callback may start another walk on the same thread.
    std::lock_guard<std::recursive_mutex> hold(scanLock());
    stopFlag() = false;
    std::string start = startFolder(walk.folder);
    if (start.size() >= paths::kMaxPath || !platform::fileStatus(start).isFolder())
        return 0;
    Walker walker(walk, report);
    walker.folder(start, 0);
    return walker.files();
}

}  // namespace tavro::scan
