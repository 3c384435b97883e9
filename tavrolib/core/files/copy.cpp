// Module C00: copying and moving files with version and date rules.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/disk_room.h"
#include "core/files/attributes.h"
#include "core/files/compare.h"
#include "core/files/copy.h"
#include "core/files/mask_entries.h"
#include "core/files/path_text.h"
#include "core/frame/hooks.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"
#include "platform/files.h"

using namespace tavro;
using tavro::text::view;

namespace {

// Only the low 24 bits of the mode name the test; flags such as C00_COPY_CLEAR_READONLY are tested
// on the whole mode.
constexpr int32_t kTestMask = 0xFFFFFF;

// The test chosen by the mode on an existing target: < 0 when the target
// is newer. No test: 0.
int32_t targetTest(int32_t mode, const std::string &src, const std::string &target)
{
    // compareWriteTimes gives -100 when a time cannot be made local, so such a target counts as
    // newer.
    switch (mode & kTestMask) {
    case C00_COPY_TEST_VERSION:
        return files::compareVersions(src, target, false);
    case C00_COPY_TEST_TIME:
        return files::compareWriteTimes(src, target);
    case C00_COPY_TEST_VERSION_TIME_SIZE:
        return files::compareVersions(src, target, true);
    default:
        return 0;
    }
}

bool hasTest(int32_t mode)
{
    int32_t test = mode & kTestMask;
    // Any value between the first and the last test passes; targetTest answers 0 for a value it
    // does not name, which lets the copy go on.
    return test >= C00_COPY_TEST_VERSION && test <= C00_COPY_TEST_VERSION_TIME_SIZE;
}

bool transfer(const std::string &src, const std::string &target, const files::CopyRequest &request)
{
    // A move always allows replacing, because versionCopyOrMove has already refused a noOverwrite
    // request onto an existing file unless a test passed.
    if (request.move)
        return platform::moveFile(src, target, true) ||
               (platform::copyFile(src, target, true) && platform::removeFile(src));
    return platform::copyFile(src, target, !request.noOverwrite);
}

// A copy that gets the request's attributes before it takes the target's
// place: the result of versionCopyOrMove.
int32_t markedCopy(const std::string &src, const std::string &target, const files::CopyRequest &request)
{
    // Archive and read-only travel with the copy; the middle mark is always false, and hidden is
    // not among the marks.
    platform::CopyMarks marks{request.archive, false, request.readOnly};
    bool marked = false;
    if (!platform::copyFile(src, target, !request.noOverwrite, &marks, &marked))
        return C00_COPY_FAILED;
    // 2 when the marks were applied, 1 when the file was copied without them.
    return marked ? 2 : 1;
}

files::CopyRequest requestOf(TavroBool noOverwrite, TavroBool move, TavroBool leaveAttributes, TavroBool archive,
                             TavroBool readOnly, TavroBool hidden, int32_t mode)
{
    return {(noOverwrite & 1) != 0, (move & 1) != 0, (leaveAttributes & 1) != 0, (archive & 1) != 0,
            (readOnly & 1) != 0,    (hidden & 1) != 0, mode};
}

}  // namespace

namespace tavro::files {

int32_t versionCopyOrMove(std::string_view srcText, std::string_view dstText, const CopyRequest &request)
{
    if (srcText.empty() || dstText.empty() || srcText.size() >= paths::kMaxPath ||
        dstText.size() >= paths::kMaxPath)
        return C00_COPY_NOT_COPIED;
    std::string src = paths::localPath(srcText);
    std::string target = paths::localPath(dstText);
    hooks::forbiddenWriteWarning(target, "Copy", 0);
    platform::FileStatus source = platform::fileStatus(src);
    // The source must be a regular file, and room is checked for its whole size at the target.
    if (!source.isFile() || !files::hasRoomFor(source.size, target))
        return C00_COPY_NOT_COPIED;
    platform::FileStatus existing = platform::fileStatus(target);
    if (existing.isFolder()) {
        // For example, src "in/a.txt" and an existing folder "out" give the target "out/a.txt",
        // whose status is then read again.
        target = paths::joinPath(target, paths::lastComponent(src));
        if (target.size() >= paths::kMaxPath)
            return C00_COPY_NOT_COPIED;
        existing = platform::fileStatus(target);
    }

    // From here on, a failure returns a code that tells a failed move from a failed copy.
    int32_t failed = request.move ? C00_COPY_MOVE_FAILED : C00_COPY_FAILED;
    CopyRequest effective = request;
    if (existing.exists()) {
        if (hasTest(request.mode)) {
            // A passing test (0 or more) lets the target be replaced even when noOverwrite is set.
            if (targetTest(request.mode, src, target) < 0)
                return C00_COPY_TARGET_NEWER;
            effective.noOverwrite = false;
        } else if (request.noOverwrite) {
            return C00_COPY_FAILED;
        }
        // Copying or moving a file onto itself is refused.
        if (platform::sameFile(src, target))
            return failed;
        // A read-only target is replaced only when the mode asks to clear read-only and clearing
        // works.
        if (existing.readOnly() &&
            (!(request.mode & C00_COPY_CLEAR_READONLY) || !platform::setReadOnly(target, false)))
            return failed;
    }
    // A plain copy that sets attributes marks the copy itself, through markedCopy.
    if (!request.move && !request.leaveAttributes)
        return markedCopy(src, target, effective);
    if (!transfer(src, target, effective))
        return failed;
    if (request.leaveAttributes)
        return 1;
    // The hidden bit is passed, but setAttributes does not change it; when no bit is asked for,
    // kNormal clears read-only, system and archive.
    uint32_t attributes = (request.archive ? kArchive : 0) | (request.readOnly ? kReadOnly : 0) |
                          (request.hidden ? kHidden : 0);
    // 2 when the attributes were set, 1 when only the transfer worked.
    return setAttributes(target, attributes ? attributes : kNormal) ? 2 : 1;
}

}  // namespace tavro::files

int32_t C00_FileVersionCopyOrMove(const char *src, const char *dst, TavroBool noOverwrite, TavroBool move,
                                  TavroBool leaveAttributes, TavroBool archive, TavroBool readOnly, TavroBool hidden,
                                  int32_t mode)
{
    return files::versionCopyOrMove(view(src), view(dst),
                                    requestOf(noOverwrite, move, leaveAttributes, archive, readOnly, hidden, mode));
}

int32_t C00_FileCopyOrMove(const char *src, const char *dst, TavroBool noOverwrite, TavroBool move,
                           TavroBool leaveAttributes, TavroBool archive, TavroBool readOnly, TavroBool hidden)
{
    // Mode 0 names no test.
    return C00_FileVersionCopyOrMove(src, dst, noOverwrite, move, leaveAttributes, archive, readOnly, hidden, 0);
}

int32_t C00_MultiFileVersionCopyOrMove(const char *mask, const char *dstFolder, TavroBool noOverwrite,
                                       TavroBool move, TavroBool leaveAttributes, TavroBool archive,
                                       TavroBool readOnly, TavroBool hidden, int32_t mode)
{
    std::string folder = paths::localPath(view(dstFolder));
    hooks::forbiddenWriteWarning(folder, "MCopy", 0);
    files::CopyRequest request = requestOf(noOverwrite, move, leaveAttributes, archive, readOnly, hidden, mode);
    int32_t handled = 0;
    int32_t lastFailure = 0;
    bool allPositive = true;
    for (const files::MaskEntry &entry : files::entriesMatching(view(mask))) {
        std::string target = paths::joinPath(folder, entry.name);
        // Folders, and targets of kMaxPath characters or more, are skipped and not counted.
        if (entry.folder || target.size() >= paths::kMaxPath)
            continue;
        // The entry's path goes back through localPath inside versionCopyOrMove.
        int32_t result = files::versionCopyOrMove(entry.path, target, request);
        ++handled;
        if (result <= 0)
            allPositive = false;
        // C00_COPY_NOT_COPIED is never recorded as the last failure, and C00_COPY_MOVE_FAILED is
        // recorded only for a move.
        if (result == C00_COPY_FAILED || result == C00_COPY_TARGET_NEWER || (request.move && result == C00_COPY_MOVE_FAILED))
            lastFailure = result;
    }
    // When any result was 0 or below, the last recorded failure is returned; otherwise the count
    // is returned. For example, three files giving 1, 2 and 1 return 3, and a mask that matches
    // nothing returns 0.
    return allPositive ? handled : lastFailure;
}

int32_t C00_MultiFileCopyOrMove(const char *mask, const char *dstFolder, TavroBool noOverwrite, TavroBool move,
                                TavroBool leaveAttributes, TavroBool archive, TavroBool readOnly, TavroBool hidden)
{
    return C00_MultiFileVersionCopyOrMove(mask, dstFolder, noOverwrite, move, leaveAttributes, archive, readOnly,
                                          hidden, 0);
}
