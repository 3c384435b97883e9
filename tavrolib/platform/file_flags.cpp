/*
 * Keeps two yes/no flags as user extended attributes; a flag is set when its attribute is present,
 * and setting one writes the single byte "1". Both setFileFlag versions answer true when the
 * change took effect, when clearing finds the attribute already gone, or when the file system
 * reports no support for attributes. copyFileFlags asks for the source's attribute list once, then
 * probes each flag in turn.
 */
#include "platform/file_flags.h"

#include "platform/system_text.h"

#include <cerrno>
#include <sys/xattr.h>

namespace tavro::platform {

namespace {

const char *attributeName(FileFlag flag)
{
    // Any flag other than Archive maps to the system attribute.
    return flag == FileFlag::Archive ? "user.tavro.archive" : "user.tavro.system";
}

constexpr FileFlag kFlags[] = {FileFlag::Archive, FileFlag::System};

bool unsupported(int error)
{
    // Both codes are tested because a platform may define them as different values.
    return error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

bool hasFileFlag(const std::string &path, FileFlag flag)
{
    // A zero-length buffer only asks for the value's size; any error, including a missing
    // attribute or no support, reads as absent.
    return ::getxattr(onSystem(path), attributeName(flag), nullptr, 0) >= 0;
}

bool setFileFlag(const std::string &path, FileFlag flag, bool on)
{
    const char *name = attributeName(flag);
    if (on) {
        if (::setxattr(onSystem(path), name, "1", 1, 0) == 0)
            return true;
    } else {
        // ENODATA means the attribute was not there, so the flag is already clear.
        if (::removexattr(onSystem(path), name) == 0 || errno == ENODATA)
            return true;
    }
    return unsupported(errno);
}

bool setFileFlag(int fd, FileFlag flag, bool on)
{
    const char *name = attributeName(flag);
    if (on) {
        if (::fsetxattr(fd, name, "1", 1, 0) == 0)
            return true;
    } else {
        if (::fremovexattr(fd, name) == 0 || errno == ENODATA)
            return true;
    }
    return unsupported(errno);
}

void copyFileFlags(int fromFd, int toFd)
{
    // Most files carry no extended attributes at all: one question for both.
    if (::flistxattr(fromFd, nullptr, 0) <= 0)
        return;
    // A failure to set a flag on the destination is ignored.
    for (FileFlag flag : kFlags) {
        const char *name = attributeName(flag);
        if (::fgetxattr(fromFd, name, nullptr, 0) >= 0)
            ::fsetxattr(toFd, name, "1", 1, 0);
    }
}

}  // namespace tavro::platform
