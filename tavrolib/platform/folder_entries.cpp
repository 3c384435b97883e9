/*
 * Lists a folder with readdir, skips the "." and ".." entries, marks an entry as a folder only
 * when it is a real directory and not a link to one, and sorts the result by the bytes of the
 * converted name.
 */
#include "platform/folder_entries.h"

#include "platform/system_text.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace tavro::platform {

namespace {

bool isRealFolder(int dirFd, const dirent &entry)
{
    // readdir's type saves a stat; on DT_UNKNOWN, fstatat relative to the open folder decides,
    // without following links.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat st {};
    return ::fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<std::vector<FolderEntry>> folderEntries(const std::string &path)
{
    DIR *dir = ::opendir(onSystem(path));
    if (!dir)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent *entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        entries.push_back({fromSystem(name), isRealFolder(::dirfd(dir), *entry)});
    }
    ::closedir(dir);
    // readdir gives no particular order, so sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    return entries;
}

}  // namespace tavro::platform
