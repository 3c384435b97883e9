/*
 * Opens a regular file once and records its size, then serves reads only inside that size. Both
 * read and bytes check the range first and read with pread.
 */
#include "platform/binary_file.h"

#include "platform/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

BinaryFile::BinaryFile(const std::string &path)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
    UniqueFd fd(::open(onSystem(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // Anything not a regular file leaves the object closed with size 0, so every later read fails.
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    fd_ = std::move(fd);
    // The size is taken once at open; if the file shrinks later, pread reaches the end early and
    // read returns false.
    size_ = static_cast<uint64_t>(st.st_size);
}

bool BinaryFile::read(uint64_t offset, void *out, size_t length) const
{
    if (!fits(offset, length))
        return false;
    auto *p = static_cast<uint8_t *>(out);
    while (length > 0) {
        // pread does not move a shared file position; the loop adds up partial reads until length
        // is met.
        ssize_t n = ::pread(fd_.get(), p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the end of the file came first.
        if (n <= 0)
            return false;
        p += n;
        offset += static_cast<uint64_t>(n);
        length -= static_cast<size_t>(n);
    }
    return true;
}

std::vector<uint8_t> BinaryFile::bytes(uint64_t offset, size_t length) const
{
    // The range is checked before allocating, so a huge length is refused without a large
    // allocation.
    if (!fits(offset, length))
        return {};
    std::vector<uint8_t> data(length);
    if (!read(offset, data.data(), length))
        return {};
    return data;
}

}  // namespace tavro::platform
