/*
 * Moves a file or folder into the trash. It makes sure files/ and info/ exist, then reserves a
 * free name by creating that name's info file exclusively. It writes the original absolute path
 * and the deletion time into the info file and flushes it, and only then moves the item. When the
 * write or the move fails, the info file is removed again.
 */
#include "core/files/trash.h"

#include "core/files/folder_tree.h"
#include "core/files/path_text.h"
#include "core/text/percent.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/replacement_file.h"
#include "platform/system_text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace tavro::files {

namespace {

constexpr int kRecycleBin = 1099;
constexpr int kMaxAttempts = 1000;

// The path as a URI path: every byte but the unreserved ones and '/' as %XX.
std::string encoded(const std::string &path)
{
    return text::percentEncoded(path, [](unsigned char c) { return c == '/' || text::isUnreservedInUri(c); });
}

std::string absolute(const std::string &path)
{
    if (path.starts_with('/'))
        return path;
    char folder[PATH_MAX];
    // A relative path is joined to the working folder; when the working folder cannot be read, the
    // path stays relative.
    return ::getcwd(folder, sizeof folder) ? paths::joinPath(platform::fromSystem(folder), path) : path;
}

std::string deletionDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    // DeletionDate stays empty when the local time cannot be had.
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Reserves a name in the trash by creating its info file exclusively; the
// info file's descriptor, and `name` set to the name reserved.
platform::UniqueFd reserveName(const std::string &info, const std::string &base, std::string &name)
{
    std::size_t point = base.rfind('.');
    // A dot at index 0 does not start an extension. "report.txt" is tried as "report.txt",
    // "report.2.txt" and "report.3.txt", and ".profile" as ".profile", then ".profile.2".
    std::string stem = point == std::string::npos || point == 0 ? base : base.substr(0, point);
    std::string extension = point == std::string::npos || point == 0 ? std::string() : base.substr(point);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        name = attempt == 1 ? base : stem + "." + std::to_string(attempt) + extension;
        std::string file = info + name + ".trashinfo";
        platform::UniqueFd fd = platform::openFile(file, O_WRONLY | O_CREAT | O_EXCL, 0600);
        // Stops at the first success or at any error other than an existing name; the caller sees
        // a failure as an invalid descriptor.
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    return {};
}

}  // namespace

bool moveToTrash(const std::string &path)
{
    std::string trash = platform::specialFolder(kRecycleBin);
    // Without the trailing separator, the last component is the folder's name, not an empty
    // string.
    std::string source(paths::withoutTrailingSeparator(path));
    if (trash.empty() || !platform::linkStatus(source).exists())
        return false;
    std::string files = trash + "files/";
    std::string info = trash + "info/";
    if (!makeFolderTree(files) || !makeFolderTree(info))
        return false;
    std::string name;
    platform::UniqueFd infoFile = reserveName(info, std::string(paths::lastComponent(source)), name);
    if (!infoFile.valid())
        return false;
    std::string text = "[Trash Info]\nPath=" + encoded(platform::toSystem(absolute(source))) + "\nDeletionDate=" + deletionDate() + "\n";
    bool ok = platform::writeAll(infoFile.get(), text.data(), text.size()) && ::fsync(infoFile.get()) == 0 &&
              platform::moveFile(source, files + name, false);
    if (!ok)
        platform::removeFile(info + name + ".trashinfo");
    return ok;
}

}  // namespace tavro::files
