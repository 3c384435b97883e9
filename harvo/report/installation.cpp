/*
 * Finds the first and last installation of a program from the names of its backup subfolders.
 * installationPeriod lists the folder once and keeps only subfolders whose names backupStamp
 * accepts. It tracks the smallest and largest stamp, and pairs compare by date number first, then
 * by time.
 */
#include "report/installation.h"

#include "output/layout.h"
#include "tool/files.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace harvo {

namespace {

// Date and time of a backup folder's name; nothing for any other name.
std::optional<std::pair<int, int>> backupStamp(const std::string &name)
{
    // Only the 13-character shape passes: '_' at index 8 and digits everywhere else. The two digit
    // runs become the date number and the time number times 100.
    if (name.size() != 13 || name[8] != '_')
        return std::nullopt;
    const auto digits = [&](std::size_t from, std::size_t count) {
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                           name.begin() + static_cast<std::ptrdiff_t>(from + count),
                           [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    if (!digits(0, 8) || !digits(9, 4))
        return std::nullopt;
    return std::pair{std::stoi(name.substr(0, 8)), std::stoi(name.substr(9, 4)) * 100};
}

}  // namespace

std::optional<std::string> installationPeriod(const std::string &folder)
{
    const auto entries = tavro::platform::folderEntries(folder);
    if (!entries)
        return std::nullopt;
    std::optional<std::pair<int, int>> oldest, newest;
    for (const auto &entry : *entries) {
        const auto stamp = entry.folder ? backupStamp(entry.name) : std::nullopt;
        if (!stamp)
            continue;
        if (!oldest || *stamp < *oldest)
            oldest = stamp;
        if (!newest || *stamp > *newest)
            newest = stamp;
    }
    // An unreadable folder, one without backup names, or a newest time of zero gives nothing. A
    // single stamp, or equal oldest and newest, prints alone without the range.
    if (!newest || newest->second == 0)
        return std::nullopt;
    const std::string last = dateMinutes(newest->first, newest->second);
    return *oldest == *newest ? last : dateMinutes(oldest->first, oldest->second) + "  -  " + last;
}

}  // namespace harvo
