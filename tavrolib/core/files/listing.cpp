// Module C00: folder entries by mask and the size of a tree.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/attributes.h"
#include "core/files/mask_entries.h"
#include "core/files/path_text.h"
#include "core/text/out.h"
#include "core/files/tree_scan.h"
#include "platform/file_status.h"

#include <algorithm>

using namespace tavro;
using tavro::text::view;

namespace {

// Used whenever the caller's kinds are 0, so a kinds value of 0 lists files only.
constexpr int32_t kFilesOnly = C00_ENTRY_FILE;

int32_t entryFlags(const files::MaskEntry &entry)
{
    int32_t attributes = files::attributesOf(entry.path);
    // A failed attribute read, which is negative, counts as no attributes, leaving only the file
    // or folder bit.
    uint32_t a = attributes < 0 ? 0 : static_cast<uint32_t>(attributes);
    int32_t flags = entry.folder ? C00_ENTRY_FOLDER : C00_ENTRY_FILE;
    if (a & files::kArchive)
        flags |= C00_ENTRY_ARCHIVE;
    if (a & files::kHidden)
        flags |= C00_ENTRY_HIDDEN;
    if (a & files::kReadOnly)
        flags |= C00_ENTRY_READONLY;
    if (a & files::kSystem)
        flags |= C00_ENTRY_SYSTEM;
    return flags;
}

// When `out` is null, every matching entry of the selected kinds is counted and the count is
// returned. When `out` is given, the entry at 0-based `index` is copied and index+1 is returned.
// If `index` is past the end, the count is returned and `out` is left empty.
int32_t entryFromMask(std::string_view mask, char *out, int32_t max, int32_t index, int32_t kinds, int32_t *flags)
{
    int32_t selected = kinds == 0 ? kFilesOnly : kinds;
    if (out)
        text::copyOut("", out, max, paths::kMaxPath);
    int32_t count = 0;
    for (const files::MaskEntry &entry : files::entriesMatching(mask)) {
        if (!((entry.folder ? C00_ENTRY_FOLDER : C00_ENTRY_FILE) & selected))
            continue;
        if (out && count == index) {
            text::copyOut(entry.path, out, max, paths::kMaxPath);
            if (flags)
                *flags = entryFlags(entry);
            return count + 1;
        }
        ++count;
    }
    return count;
}

}  // namespace

int32_t C00_GetFileFolderFromWildCardMask(const char *mask, char *out, int32_t max, int32_t index, int32_t kinds,
                                          int32_t *flags)
{
    return entryFromMask(view(mask), out, max, index, kinds, flags);
}

int32_t C00_GetFileFolderFromMask(const char *mask, char *out, int32_t max, int32_t index, int32_t kinds,
                                  int32_t *flags)
{
    std::string text(view(mask));
    // Only the name part after the last separator is changed. For example, "/d?/a?.txt" searches
    // "/d?/a*.txt".
    std::size_t name = text.size() - paths::lastComponent(text).size();
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(name), text.end(), '?', '*');
    return entryFromMask(text, out, max, index, kinds, flags);
}

int32_t C00_GetFileNameFromMask(const char *mask, char *out, int32_t max, int32_t index)
{
    return entryFromMask(view(mask), out, max, index, kFilesOnly, nullptr);
}

int32_t C00_GetFolderSize(const char *folder, const char *mask, uint32_t *low, uint32_t *high, int32_t *files,
                          int32_t *folders)
{
    std::string_view wanted = view(mask);
    // An empty mask lists every entry.
    scan::Walk walk{paths::localPath(view(folder)), {wanted.empty() ? "*.*" : std::string(wanted)}};
    uint64_t total = 0;
    int32_t fileCount = 0;
    int32_t folderCount = -1;  // the start folder does not count
    scan::walkTree(walk, [&](int32_t event, const char *path, int32_t, int32_t, int32_t, int32_t) {
        if (event == scan::kFile) {
            platform::FileStatus status = platform::fileStatus(path);
            // Anything that is not a regular file adds 0 bytes but still counts as a file.
            total += status.isFile() ? status.size : 0;
            ++fileCount;
        } else if (event == scan::kFolder) {
            ++folderCount;
        }
        return 0;
    });
    if (low)
        *low = static_cast<uint32_t>(total);
    if (high)
        *high = static_cast<uint32_t>(total >> 32);
    if (files)
        *files = fileCount;
    if (folders)
        *folders = std::max(folderCount, 0);
    // The size is returned directly only below 2 GiB; above that, the return is -1 and the full
    // size is in `low` and `high`.
    return total < 0x80000000ull ? static_cast<int32_t>(total) : -1;
}
