// Module C00: saving, loading, appending and joining file contents.
#include "tavrolib/c00_files.h"

#include "core/text/ansi.h"
#include "core/files/disk_room.h"
#include "core/files/path_text.h"
#include "core/frame/hooks.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/file_status.h"
#include "platform/replacement_file.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace tavro;
using tavro::text::view;

namespace {

// Block sizes for the append copy and for joining; each copy holds one buffer of this size.
constexpr size_t kAppendBlock = 8192;
constexpr size_t kJoinBlock = 65536;

std::string localOf(const char *path)
{
    std::string_view text = view(path);
    return text.empty() || text.size() >= paths::kMaxPath ? std::string() : paths::localPath(text);
}

// The caller's offset is given in two 32-bit halves; the high half is shifted up.
uint64_t offsetOf(uint32_t low, uint32_t high)
{
    return static_cast<uint64_t>(high) << 32 | low;
}

// A file that may be written: none there yet, or a writable regular file.
bool writable(const std::string &path)
{
    platform::FileStatus status = platform::fileStatus(path);
    // An empty path is never writable, and a folder or a read-only file is refused.
    return !path.empty() && (!status.exists() || (status.isFile() && !status.readOnly()));
}

platform::UniqueFd openForWriting(const std::string &path, bool append)
{
    // There is no O_TRUNC, so writing at an offset keeps the rest of an existing file.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0);
    return platform::openFile(path, flags);
}

// Writes `length` bytes of `src` from `offset` on to `write`, in blocks.
template <class Write>
bool copyRange(const platform::BinaryFile &src, uint64_t offset, uint64_t length, size_t block, Write &&write)
{
    std::vector<uint8_t> buffer(block);
    while (length > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(block, length));
        // A failed read or write stops the copy; blocks already appended stay in the target.
        if (!src.read(offset, buffer.data(), n) || !write(buffer.data(), n))
            return false;
        offset += n;
        length -= n;
    }
    return true;
}

// Appends `src` from `offset` to its size when the copy began to `dst`, or
// replaces `dst` with it.
bool copyInto(const platform::BinaryFile &src, uint64_t offset, const std::string &dst, bool append, size_t block)
{
    // The length is fixed when the copy begins; callers keep the offset below the size, or at 0,
    // so the subtraction does not wrap.
    uint64_t length = src.size() - offset;
    if (!append) {
        // The new content goes through a ReplacementFile, and the target changes only if every
        // block is written and commit succeeds.
        platform::ReplacementFile file(dst);
        return copyRange(src, offset, length, block,
                         [&](const void *data, size_t n) { return file.write(data, n); }) &&
               file.commit();
    }
    platform::UniqueFd fd = openForWriting(dst, true);
    return fd.valid() && copyRange(src, offset, length, block, [&](const void *data, size_t n) {
               return platform::writeAll(fd.get(), data, n);
           });
}

}  // namespace

TavroBool C00_FileAppendCopy(const char *src, const char *dst, TavroBool append, uint32_t offsetLow,
                             uint32_t offsetHigh)
{
    std::string target = localOf(dst);
    if (target.empty())
        return 0;
    // The warning is given for the target before either the source or the target is checked.
    hooks::forbiddenWriteWarning(target, "ACopy", 0);
    platform::BinaryFile source(localOf(src));
    uint64_t offset = offsetOf(offsetLow, offsetHigh);
    // An offset at or past the source's end returns 0, so an empty source is never append-copied.
    if (!source.isOpen() || offset >= source.size() || !writable(target) ||
        !files::hasRoomFor(source.size() - offset, target))
        return 0;
    return copyInto(source, offset, target, (append & 1) != 0, kAppendBlock);
}

TavroBool C00_JoinFiles(const char *dst, const char *src)
{
    std::string target = localOf(dst);
    if (target.empty())
        return 0;
    hooks::forbiddenWriteWarning(target, "Join", 0);
    platform::BinaryFile source(localOf(src));
    // Join has no offset. An empty source passes here, and copyInto then opens the target with
    // O_CREAT and reports success with nothing written.
    if (!source.isOpen() || !writable(target) || !files::hasRoomFor(source.size(), target))
        return 0;
    return copyInto(source, 0, target, true, kJoinBlock);
}

int32_t C00_SaveFile(const char *file, const void *data, int32_t count, int32_t mode, uint32_t offsetLow,
                     uint32_t offsetHigh, int32_t)
{
    std::string target = localOf(file);
    // A count of 0 with null data is allowed; a negative count is refused.
    if (target.empty() || count < 0 || (!data && count > 0))
        return 0;
    hooks::forbiddenWriteWarning(target, "SaFi", 0);
    if (!writable(target) || !files::hasRoomFor(static_cast<uint64_t>(count), target))
        return 0;
    uint64_t offset = offsetOf(offsetLow, offsetHigh);
    size_t size = static_cast<size_t>(count);
    // Only offset 0 without C00_SAVE_APPEND or C00_SAVE_KEEP replaces the file whole. For example,
    // C00_SAVE_APPEND at offset 0 appends, and any offset above 0 writes in place whatever the
    // mode.
    if (offset == 0 && !(mode & (C00_SAVE_APPEND | C00_SAVE_KEEP))) {
        platform::ReplacementFile replacement(target);
        return replacement.write(data, size) && replacement.commit() ? count : 0;
    }
    bool append = offset == 0 && (mode & C00_SAVE_APPEND);
    platform::UniqueFd fd = openForWriting(target, append);
    if (!fd.valid())
        return 0;
    // Writing may start at the current end (an offset equal to the size) but not beyond it.
    if (!append && offset > 0 && offset > platform::fileStatus(target).size)
        return 0;
    if (!append && ::lseek(fd.get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        return 0;
    // The result is count on success and 0 on failure, so saving 0 bytes returns 0 either way.
    return platform::writeAll(fd.get(), data, size) ? count : 0;
}

TavroBool C00_LoadFile(const char *file, void *buffer, int32_t *count, uint32_t offsetLow, uint32_t offsetHigh)
{
    if (!count || *count < 0 || (!buffer && *count > 0))
        return 0;
    platform::BinaryFile source(localOf(file));
    uint64_t offset = offsetOf(offsetLow, offsetHigh);
    // An offset equal to the size is allowed and reads nothing.
    if (!source.isOpen() || offset > source.size())
        return 0;
    // For example, a 100-byte file with offset 90 and *count 50 gives n = 10, and *count becomes
    // 10.
    size_t n = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(*count), source.size() - offset));
    if (n > 0 && !source.read(offset, buffer, n))
        return 0;
    *count = static_cast<int32_t>(n);
    return 1;
}

int32_t C00_LoadFile2(const char *file, void *buffer, int32_t count, uint32_t offsetLow, uint32_t offsetHigh)
{
    // The bytes read, or 0 on failure or when there was nothing to read.
    int32_t read = count;
    return C00_LoadFile(file, buffer, &read, offsetLow, offsetHigh) ? read : 0;
}
