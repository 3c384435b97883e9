// Module C00: comparing files by write time, version and identity.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/compare.h"
#include "core/files/time.h"
#include "core/files/path_text.h"
#include "core/version/lookup.h"
#include "platform/file_status.h"

using namespace tavro;
using tavro::text::view;

namespace {

// Results for a missing first file, a missing second file, both missing, and a write time that
// cannot be turned into a local stamp.
constexpr int32_t kNeither = -10, kOnlyB = -2, kOnlyA = 2, kNoTime = -100;

std::string localOf(const char *path)
{
    std::string_view text = view(path);
    // An empty path, or one of kMaxPath characters or more, becomes an empty string.
    return text.empty() || text.size() >= paths::kMaxPath ? std::string() : paths::localPath(text);
}

// -10, -2 or 2 when a file is missing, 0 when both exist.
int32_t existence(const platform::FileStatus &a, const platform::FileStatus &b)
{
    if (!a.exists())
        return b.exists() ? kOnlyB : kNeither;
    return b.exists() ? 0 : kOnlyA;
}

template <class T>
int32_t order(T a, T b)
{
    // 1 when a is greater, -1 when it is smaller, 0 when they are equal.
    return a > b ? 1 : a < b ? -1 : 0;
}

bool isVersionedKind(int32_t kind)
{
    return kind == C00_EXEC_EXE_UNREAD || kind == C00_EXEC_DOS || kind == C00_EXEC_PROGRAM ||
           kind == C00_EXEC_LIBRARY;
}

// The file version as one number: high pair, then low pair.
uint64_t versionOf(const std::string &path)
{
    auto fixed = core::versionOfFile(path.c_str()).fixedInfo().value_or(core::FixedFileInfo{});
    // Words 2 and 3 of the fixed info, high then low, so a greater file version gives a greater
    // number; a file without fixed info gets the words of a default FixedFileInfo.
    return static_cast<uint64_t>(fixed[2]) << 32 | fixed[3];
}

}  // namespace

namespace tavro::files {

int32_t compareWriteTimes(const std::string &a, const std::string &b)
{
    platform::FileStatus first = platform::fileStatus(a);
    platform::FileStatus second = platform::fileStatus(b);
    if (int32_t missing = existence(first, second))
        return missing;
    auto x = localStamp(first.modified);
    auto y = localStamp(second.modified);
    if (!x || !y)
        return kNoTime;
    // To the minute: seconds do not count.
    int64_t minuteA = static_cast<int64_t>(x->date) * 10000 + x->time / 100;
    int64_t minuteB = static_cast<int64_t>(y->date) * 10000 + y->time / 100;
    return order(minuteA, minuteB);
}

int32_t compareVersions(const std::string &a, const std::string &b, bool withTime)
{
    platform::FileStatus first = platform::fileStatus(a);
    platform::FileStatus second = platform::fileStatus(b);
    if (int32_t missing = existence(first, second))
        return missing;
    // Versions count only when both files are of the same versioned kind; otherwise, or when the
    // versions are equal, the later tests decide.
    int32_t kind = executableKind(a, paths::lastComponent(a));
    if (isVersionedKind(kind) && kind == executableKind(b, paths::lastComponent(b)))
        if (int32_t byVersion = order(versionOf(a), versionOf(b)))
            return byVersion;
    if (!withTime)
        return 0;
    // With time, an equal minute falls back to the size; a missing local stamp gives -100 here.
    if (int32_t byTime = compareWriteTimes(a, b))
        return byTime;
    return order(first.size, second.size);
}

}  // namespace tavro::files

int32_t C00_CompareFileWriteTime(const char *a, const char *b)
{
    return files::compareWriteTimes(localOf(a), localOf(b));
}

int32_t C00_CompareFileVersions(const char *a, const char *b, TavroBool withTime)
{
    return files::compareVersions(localOf(a), localOf(b), (withTime & 1) != 0);
}

TavroBool C00_TestFileIdentity(const char *a, const char *b)
{
    std::string first = localOf(a);
    std::string second = localOf(b);
    platform::FileStatus x = platform::fileStatus(first);
    platform::FileStatus y = platform::fileStatus(second);
    // Kind, size and modification time must match before the names are looked at; the names are
    // compared without case, and sameFile has the last word.
    if (!x.exists() || x.kind != y.kind || x.size != y.size || x.modified != y.modified)
        return 0;
    std::string_view nameA = paths::lastComponent(paths::withoutTrailingSeparator(first));
    std::string_view nameB = paths::lastComponent(paths::withoutTrailingSeparator(second));
    return text::equalNoCase(nameA, nameB) && platform::sameFile(first, second);
}
