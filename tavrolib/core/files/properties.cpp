// Module C00: whether files and folders exist, their sizes, times and
// attributes.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/frame/hooks.h"
#include "core/files/attributes.h"
#include "core/files/time.h"
#include "core/files/mask_entries.h"
#include "core/files/path_text.h"
#include "platform/file_status.h"

#include <optional>

using namespace tavro;
using tavro::text::view;

namespace {

// The `splitPath` kind that normalises a path as a folder without its trailing separator.
constexpr int32_t kAsFolderWithoutSeparator = 21;
constexpr uint64_t k2GB = 0x80000000ull;

// Odd time kinds ask for a date and even ones for a time: 11–12 the write stamp, 13–14 creation,
// 15–16 access.
enum ParameterKind : int32_t {
    kSize = 0,
    kWriteDate = 11,
    kWriteTime = 12,
    kCreationDate = 13,
    kCreationTime = 14,
    kAccessDate = 15,
    kAccessTime = 16,
    kAttributes = 50,
    kFolderAndReadOnly = 100,
};

// A path as the parameter functions take it: one trailing separator
// removed; empty when it is too long.
std::string targetOf(const char *path)
{
    // Removing one trailing separator lets "/a/b/" name the folder "/a/b". Text that is empty or
    // 260 characters or longer gives an empty target.
    std::string_view text = paths::withoutTrailingSeparator(view(path));
    return text.empty() || text.size() >= paths::kMaxPath ? std::string() : paths::localPath(text);
}

void split64(uint64_t value, uint32_t *low, uint32_t *high)
{
    if (low)
        *low = static_cast<uint32_t>(value);
    if (high)
        *high = static_cast<uint32_t>(value >> 32);
}

int32_t timeParameter(const platform::FileStatus &status, int32_t kind, uint32_t *o1, uint32_t *o2)
{
    // The three ranges test upward, so 11 and 12 read `modified`, 13 and 14 `created`, and any
    // higher kind `accessed`.
    int64_t ns = kind <= kWriteTime ? status.modified : kind <= kCreationTime ? status.created : status.accessed;
    // A failure returns -2 when the caller supplied both outputs, and -1 otherwise.
    int32_t failed = o1 && o2 ? -2 : -1;
    auto stamp = files::localStamp(ns);
    // The outputs receive the local file time even when no date or time can be made from it, and 0
    // when there is none.
    split64(files::localFileTime(ns).value_or(0), o1, o2);
    if (!stamp)
        return failed;
    int32_t value = kind % 2 == 1 ? stamp->date : stamp->time;
    return value < 1 ? failed : value;
}

bool isFolderPath(const char *name)
{
    std::string path = targetOf(name);
    return !path.empty() && platform::fileStatus(path).isFolder();
}

}  // namespace

// Unlike `targetOf`, a trailing separator is kept, so "/a/f.txt/" is not taken as a file.
TavroBool C00_IsFile(const char *name)
{
    std::string_view text = view(name);
    return !text.empty() && text.size() < paths::kMaxPath && platform::fileStatus(paths::localPath(text)).isFile();
}

TavroBool C00_IsFolder(const char *name)
{
    return isFolderPath(name);
}

TavroBool C00_FindFileFolder(const char *name, TavroBool folder)
{
    // Bit 0 asks for a folder, whose path is normalised by kind 21. Drive paths and relative names
    // not beginning with a point yield no folder. A file name that is relative is looked up
    // through the automatic path.
    if (folder & 1) {
        std::string normal = paths::splitPath(view(name), kAsFolderWithoutSeparator);
        return !paths::hasDrive(normal) && isFolderPath(normal.c_str());
    }
    std::string_view text = view(name);
    bool relative = !text.empty() && !paths::isSeparator(text[0]) && !paths::hasDrive(text);
    std::string file = relative ? hooks::fileNameInAutoPath(text) : std::string(text);
    return C00_IsFile(file.c_str());
}

int32_t C00_GetFileParameters(const char *path, int32_t kind, uint32_t *o1, uint32_t *o2)
{
    platform::FileStatus status = platform::fileStatus(targetOf(path));
    if (!status.exists())
        return -1;
    switch (kind) {
    case kSize: {
        // Folders report a size of 0.
        uint64_t size = status.isFolder() ? 0 : status.size;
        split64(size, o1, o2);
        if (size < k2GB)
            return static_cast<int32_t>(size);
        // An oversized file returns -2 when both outputs hold the full size, and -1 otherwise.
        return o1 && o2 ? -2 : -1;
    }
    case kWriteDate:
    case kWriteTime:
    case kCreationDate:
    case kCreationTime:
    case kAccessDate:
    case kAccessTime:
        return timeParameter(status, kind, o1, o2);
    case kAttributes:
        return files::attributesOf(targetOf(path));
    case kFolderAndReadOnly:
        // Bit 1 means a folder and bit 2 means read-only.
        return (status.isFolder() ? 1 : 0) | (status.readOnly() ? 2 : 0);
    default:
        return -1;
    }
}

int32_t C00_GetFileFolderAttributes(const char *path)
{
    std::string target = targetOf(path);
    return target.empty() ? -1 : files::attributesOf(target);
}

TavroBool C00_SetFileFolderAttributes(const char *path, int32_t attributes)
{
    std::string target = targetOf(path);
    // -1 is refused because it is the failure value of `C00_GetFileFolderAttributes`.
    if (target.empty() || attributes == -1)
        return 0;
    hooks::forbiddenWriteWarning(target, "Attr", 0);
    return files::setAttributes(target, static_cast<uint32_t>(attributes));
}

TavroBool C00_GetFileReadOnly(const char *file)
{
    platform::FileStatus status = platform::fileStatus(targetOf(file));
    return status.isFile() && status.readOnly();
}

TavroBool C00_SetFileReadOnly(const char *file, TavroBool on)
{
    std::string target = targetOf(file);
    // Only regular files are changed; a folder gives 0.
    if (!platform::fileStatus(target).isFile())
        return 0;
    hooks::forbiddenWriteWarning(target, "Attr", 0);
    return platform::setReadOnly(target, (on & 1) != 0);
}

TavroBool C00_SetMultiFileReadOnly(const char *mask, TavroBool on)
{
    // Returns 1 when the mask matches no file, and folders are skipped.
    bool ok = true;
    for (const files::MaskEntry &entry : files::entriesMatching(view(mask)))
        if (!entry.folder)
            ok = C00_SetFileReadOnly(entry.path.c_str(), on) && ok;
    return ok;
}

int32_t C00_SetFileTime(const char *file, int32_t date, int32_t time, int32_t which)
{
    std::string target = targetOf(file);
    auto ns = files::fileTimeOf(date, time);
    if (target.empty() || !ns)
        return 0;
    hooks::forbiddenWriteWarning(target, "Time", 0);
    // `which` 11 or 12 sets the write time and 15 or 16 the access time. Any other value changes
    // neither, and the return is 0 in every case.
    if (which == kWriteDate || which == kWriteTime)
        platform::setFileTimes(target, std::nullopt, *ns);
    else if (which == kAccessDate || which == kAccessTime)
        platform::setFileTimes(target, *ns, std::nullopt);
    return 0;
}
