/*
 * Works out who the running program is from argv[0] and /proc/self/exe, and builds the token that
 * tells whether another copy runs. programIdentity joins the three helpers; instanceName stands
 * apart from them.
 */
#include "window/program.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <unistd.h>

namespace imagora {

namespace {

std::string baseName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    // "/opt/v/imagora_radi" gives "imagora_radi"; a name without a slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string executableFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the n bytes it reports; an
    // error or an empty link gives ".".
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    const std::string path(buffer, size_t(n));
    // Everything before the last slash: "/opt/v/imagora_radi" gives "/opt/v".
    return path.substr(0, path.rfind('/'));
}

}  // namespace

std::string kindFromName(const std::string &name)
{
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos)
        return {};
    // At most four characters after the first underscore, then cut at a dot: "x_ab.exe" takes
    // "ab.e" and returns "ab".
    std::string kind = name.substr(underscore + 1, 4);
    const size_t point = kind.find('.');
    return point == std::string::npos ? kind : kind.substr(0, point);
}

ProgramIdentity programIdentity(const char *argv0)
{
    ProgramIdentity identity;
    // A null or empty argv0 falls back to "imagora", whose kind is empty.
    identity.name = baseName(argv0 && *argv0 ? argv0 : "imagora");
    identity.kind = kindFromName(identity.name);
    identity.folder = executableFolder();
    return identity;
}

std::string instanceName(const std::string &programName)
{
    std::string lower = programName;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return "TAVRO_" + lower + "_IS_RUNNING";
}

}  // namespace imagora
