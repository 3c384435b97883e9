/*
 * Appends text to files with O_APPEND, one write call per text, either through a one-shot open or
 * through an AppendFile that keeps its descriptor. The file is opened or created through
 * openOrCreate.
 */
#include "platform/append_file.h"

#include "platform/shared_place.h"
#include "platform/system_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

int openForAppend(const std::string &path)
{
    // release hands the descriptor to the caller, who owns it from then on.
    return openOrCreate(path, O_WRONLY | O_APPEND, 0644).release();
}

bool writeOnce(int fd, std::string_view text)
{
    ssize_t written;
    do
        written = ::write(fd, text.data(), text.size());
    while (written < 0 && errno == EINTR);
    // A short write counts as failure and the rest is not written, so every text stays one write.
    return written == static_cast<ssize_t>(text.size());
}

}  // namespace

bool appendToFile(const std::string &path, std::string_view text)
{
    UniqueFd fd(openForAppend(path));
    return fd.valid() && writeOnce(fd.get(), text);
}

bool AppendFile::open(const std::string &path)
{
    fd_.reset(openForAppend(path));
    return fd_.valid();
}

bool AppendFile::append(std::string_view text)
{
    return fd_.valid() && writeOnce(fd_.get(), text);
}

bool AppendFile::stillNamed() const
{
    struct stat status;
    // A link count of zero means the file was unlinked while open.
    return fd_.valid() && ::fstat(fd_.get(), &status) == 0 && status.st_nlink > 0;
}

}  // namespace tavro::platform
