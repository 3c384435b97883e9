// Module C00: creating folders, testing them for emptiness and renaming.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/folder_tree.h"
#include "core/files/path_text.h"
#include "core/frame/hooks.h"
#include "platform/file_status.h"
#include "platform/system_text.h"
#include "platform/file_transfer.h"
#include "platform/folder_entries.h"

#include <unistd.h>

using namespace tavro;
using tavro::text::view;

namespace tavro::files {

bool makeFolderTree(const std::string &path)
{
    // Each prefix that ends just before a '/' is visited in turn, and then the whole path. The
    // search starts at index 1, so "/a/b" visits "/a" and then "/a/b", never an empty prefix.
    // Folders that already exist are passed over; a prefix that exists as a file makes
    // `makeFolder` fail, which returns false.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (!part.empty() && !platform::fileStatus(part).isFolder() && !platform::makeFolder(part))
            return false;
        if (end == std::string::npos)
            return true;
    }
}

}  // namespace tavro::files

TavroBool C00_CreateFolders(const char *path, TavroBool makeCurrent)
{
    std::string_view text = view(path);
    // Only a path that begins with a separator is accepted.
    if (text.empty() || text.size() >= paths::kMaxPath || !paths::isSeparator(text[0]))
        return 0;
    std::string folder = paths::localPath(text);
    // The warning is raised before anything is created.
    hooks::forbiddenWriteWarning(folder, "MkDir", 0);
    if (!files::makeFolderTree(folder))
        return 0;
    // Only bit 0 of `makeCurrent` counts. The change of folder happens only after the whole tree
    // exists, and a failing `chdir` makes the result 0 even though the folders were made.
    return !(makeCurrent & 1) || ::chdir(platform::onSystem(folder)) == 0;
}

// A folder that cannot be listed reports 1 (empty). Entries whose names begin with a point do not
// count, so a folder holding only hidden names is empty here.
TavroBool C00_JePrazdno(const char *folder)
{
    auto entries = platform::folderEntries(paths::localPath(view(folder)));
    if (!entries)
        return 1;
    for (const platform::FolderEntry &entry : *entries)
        if (!entry.name.starts_with('.'))
            return 0;
    return 1;
}

TavroBool C00_RenameFile(const char *file, const char *name, const char *newName)
{
    std::string_view folderOrFile = view(file);
    std::string_view entry = view(name);
    std::string_view target = view(newName);
    // An empty `name` means `file` is the whole source path; an empty `file` means `name` is.
    std::string source = entry.empty() ? std::string(folderOrFile)
                         : folderOrFile.empty() ? std::string(entry)
                                                : paths::joinPath(folderOrFile, entry);
    if (source.empty() || target.empty() || source.size() >= paths::kMaxPath)
        return 0;
    std::string local = paths::localPath(source);
    std::string from(paths::withoutTrailingSeparator(local));
    std::string_view sourceName = paths::lastComponent(from);
    // The folder part keeps its trailing separator, ready for `joinPath`.
    std::string_view sourceFolder = std::string_view(from).substr(0, from.size() - sourceName.size());
    // A target with any separator is a full path; otherwise it is a new name in the source's
    // folder. For example, "/d/a.txt" renamed to "b.txt" becomes "/d/b.txt".
    bool fullPath = target.find_first_of("/\\") != std::string_view::npos;
    std::string to = fullPath ? paths::localPath(target) : paths::joinPath(sourceFolder, target);
    if (to.size() >= paths::kMaxPath)
        return 0;
    hooks::forbiddenWriteWarning(to, "Ren", 0);
    return platform::moveFile(from, to, false);
}
