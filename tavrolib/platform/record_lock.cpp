/*
 * Takes an exclusive whole-file lock in the constructor and keeps the descriptor only once the
 * lock is granted, so held() tells success; the note methods then read and rewrite the file's
 * bytes under that lock.
 */
#include "platform/record_lock.h"

#include "platform/replacement_file.h"
#include "platform/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tavro::platform {

RecordLock::RecordLock(const std::string &path)
{
    UniqueFd fd(::open(onSystem(path), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd.valid())
        return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file
    // Waits for the lock, retrying after signals; any other error leaves the lock unheld.
    while (::fcntl(fd.get(), F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR)
            return;
    }
    fd_ = std::move(fd);
}

std::string RecordLock::note(std::size_t max) const
{
    if (!held())
        return {};
    std::string text(max, '\0');
    const ssize_t n = ::pread(fd_.get(), text.data(), max, 0);
    // A failed read (-1) gives an empty note.
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

bool RecordLock::setNote(std::string_view text)
{
    // Cut first, so a shorter note does not keep the end of the one before.
    if (!held() || ::ftruncate(fd_.get(), 0) != 0)
        return false;
    return text.empty() ||
           (writeAllAt(fd_.get(), text.data(), text.size(), 0) && ::fdatasync(fd_.get()) == 0);
}

}  // namespace tavro::platform
